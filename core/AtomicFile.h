#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavrin {

/// Replaces \a path with \a content through a temporary file in the same folder and a rename,
/// so a crash or a full disk never leaves a half-written file. A symbolic link is followed
/// and stays a link. Where the folder is not writable but the file is, the file is written
/// in place instead. A file the user made read-only is left alone (returns false), as is a
/// file in a folder that cannot be created. An existing file keeps its owner, group and
/// mode. On failure \a reason, when given, says why in the user's words.
bool writeFileAtomically(const QString& path, const QByteArray& content, QString* reason = nullptr);

/// Removes what writes killed halfway left in \a folder: for each of \a names, the temporary
/// files "<name>.XXXXXX" (six ASCII letters or digits) that writeFileAtomically and the
/// password store make beside the file. Only regular files of this user are removed, each
/// name's under its lock, so a write in progress keeps its file. Returns the names removed.
QStringList removeLeftoverTemporaries(const QString& folder, const QStringList& names);

} // namespace tavrin
