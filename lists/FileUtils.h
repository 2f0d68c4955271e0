#pragma once

#include <QString>

namespace tavrin {

/// Whether \a path is a shortcut: a symbolic link, or a desktop launcher (a name ending in
/// ".desktop", compared with \a sensitivity).
bool isShortcut(const QString& path, Qt::CaseSensitivity sensitivity);

/// The file a shortcut stands for; empty when \a path is no shortcut or cannot be resolved.
/// A symbolic link gives the path at the end of its chain (even when nothing lies there,
/// as a link keeps its target's name); a loop gives nothing. A desktop launcher (reached
/// directly or through links) of Type=Link gives its URL when that names a local file; of
/// Type=Application the program its Exec line starts, looked up in PATH when not absolute.
QString ResolveShortcut(const QString& path);

/// Applies the "locate the shortcut's target" option to a chosen or dropped path: with
/// \a resolve on, a shortcut becomes its target (empty when it cannot be resolved);
/// anything else comes back unchanged.
QString shortcutTargetIfAsked(const QString& path, bool resolve, Qt::CaseSensitivity sensitivity);

/// Creates the folder \a path and every missing folder above it; true when it exists after.
bool MakeFolder(const QString& path);

/// The operations of FileOperation, by their codes.
enum FileOperationCode : int {
    FoDelete = 0,
    FoCopy = 1,
    FoMove = 2,
    FoRename = 3,
};

/// Deletes, copies, moves or renames files and folders without asking and without a trash can.
/// \a source may hold the wildcards * and ? in its last part; it must match at least one file
/// or folder, else nothing happens and the result is false. Copy and move put the matches into
/// \a target when it is a folder, when it ends in "/" or when the source held wildcards (the
/// folder is created); a single source otherwise becomes \a target itself. Existing targets
/// are replaced; missing folders above a target are created. Rename gives one file or folder
/// the name \a target (a bare name stays in the same folder) and never replaces anything.
/// True when every step succeeded.
bool FileOperation(int code, const QString& source, const QString& target = QString());

} // namespace tavrin
