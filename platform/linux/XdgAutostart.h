#pragma once

#include <QByteArray>
#include <QString>

namespace tavrin {

/// Starting with the desktop session through an XDG autostart entry: "tavrin.desktop" in the
/// "autostart" folder of the user's configuration folder. The desktop reads it at each log-on.
namespace XdgAutostart {

/// $XDG_CONFIG_HOME/autostart/tavrin.desktop, or below ~/.config when that variable is unset
/// or not an absolute path.
QString entryPath();

/// The Exec value that starts the program at \a executable: the path quoted and escaped as
/// desktop entries need, whatever characters it holds.
QString execValue(const QString& executable);

/// The whole entry for the program at \a executable, in UTF-8.
QByteArray entry(const QString& executable);

/// Whether the file at \a path is an entry this program wrote; one of the same name that
/// someone else wrote is never removed.
bool isOwnEntry(const QString& path);

/// Writes the entry for \a executable at \a path (\a on) or removes an entry of ours there.
/// A file that already holds the entry is not touched. False when the file could not be
/// written or removed.
bool set(bool on, const QString& executable, const QString& path);

} // namespace XdgAutostart

} // namespace tavrin
