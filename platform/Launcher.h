#pragma once

#include <QString>

namespace tavrin {

/// Opens documents as the desktop would when the user opens them.
class Launcher {
public:
    virtual ~Launcher() = default;

    /// Opens the file with the desktop's opener, started detached with \a folder as its
    /// working folder; never through a shell. Returns false when the opener could not start.
    virtual bool openFile(const QString& path, const QString& folder) = 0;
};

} // namespace tavrin
