#pragma once

#include <QString>

#include <functional>

namespace tavrin {

/// What became of one file handed to the desktop's opener.
struct OpenResult {
    enum Status {
        Opened,    ///< handed on, or the opener was still busy with it after a few seconds
        Missing,   ///< the file does not exist
        NoOpener,  ///< the opener could not be started (not installed)
        NoHandler, ///< the opener knows no program for this kind of file or link
        Failed,    ///< the opener ended with an error; exitCode says which
    };
    Status status = Opened;
    int exitCode = 0;
};

/// Opens documents as the desktop would when the user opens them.
class Launcher {
public:
    virtual ~Launcher() = default;

    /// Opens the file with the desktop's opener, started with \a folder as its working folder;
    /// never through a shell. \a done gets the answer exactly once, from the event loop or
    /// before openFile returns. An opener still running when the program ends lives on.
    virtual void openFile(const QString& path, const QString& folder,
                          std::function<void(OpenResult)> done) = 0;
    /// Opens a link ("https:", "mailto:") with the desktop's opener, so that the user's browser
    /// or mail program takes it, the same way; a link is never Missing.
    virtual void openLink(const QString& link, const QString& folder,
                          std::function<void(OpenResult)> done) = 0;
};

} // namespace tavrin
