#pragma once

#include <QByteArray>
#include <QString>

namespace tavrin {

/// Replaces \a path with \a content through a temporary file in the same folder and a rename,
/// so a crash or a full disk never leaves a half-written file. A file the user made read-only
/// is left alone (returns false), as is a file in a folder that cannot be created or written.
/// The permissions of an existing file are kept.
bool writeFileAtomically(const QString& path, const QByteArray& content);

} // namespace tavrin
