#pragma once

#include <QByteArray>
#include <QString>

namespace tavrin {

/// Replaces \a path with \a content through a temporary file in the same folder and a rename,
/// so a crash or a full disk never leaves a half-written file. A symbolic link is followed
/// and stays a link. Where the folder is not writable but the file is, the file is written
/// in place instead. A file the user made read-only is left alone (returns false), as is a
/// file in a folder that cannot be created. An existing file keeps its owner, group and
/// mode. On failure \a reason, when given, says why in the user's words.
bool writeFileAtomically(const QString& path, const QByteArray& content, QString* reason = nullptr);

} // namespace tavrin
