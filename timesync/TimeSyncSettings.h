#pragma once

#include <QString>
#include <QStringList>

namespace tavrin {

class SettingsFile;

/// The time sync window's section of the settings file and its list of servers.
namespace TimeSyncSettings {

/// Public Time Protocol servers (TCP port 37) offered in the window, in list order.
const QStringList& serverHosts();

/// The server the time-sync task asks: the saved address, else the built-in default.
QString address(const SettingsFile& file);
/// The saved list position (0 when none was saved); it may lie outside the list.
int index(const SettingsFile& file);
/// Saves the chosen server's address and list position.
void save(SettingsFile& file, const QString& address, int index);

} // namespace TimeSyncSettings

} // namespace tavrin
