/*
 * Reads and writes the time sync window's server choice in the settings file, and provides the
 * fixed list of Time Protocol servers the window offers.
 */
#include "timesync/TimeSyncSettings.h"

#include "core/SettingsFile.h"
#include "core/StringTable.h"

namespace tavrin::TimeSyncSettings {

// Built once on the first call, so the default's text is taken from the string table then and kept
// for the rest of the program.
const QStringList& serverHosts()
{
    // NIST's servers answer the Time Protocol besides NTP; the first is the default.
    static const QStringList hosts = {
        LoadResText(Text::DefaultTimeServer),  QStringLiteral("time-a-g.nist.gov"),
        QStringLiteral("time-b-g.nist.gov"),   QStringLiteral("time-c-g.nist.gov"),
        QStringLiteral("time-d-g.nist.gov"),   QStringLiteral("time-a-wwv.nist.gov"),
        QStringLiteral("time-b-wwv.nist.gov"), QStringLiteral("utcnist.colorado.edu"),
    };
    return hosts;
}

QString address(const SettingsFile& file)
{
    return file.read(Setting::TimeServer);
}

int index(const SettingsFile& file)
{
    return file.readInt(Setting::TimeServerIndex, 0);
}

// The index is stored as text and checked against nothing here; frmDs checks it against the list
// when it reads it back.
void save(SettingsFile& file, const QString& address, int index)
{
    file.write(Setting::TimeServer, address);
    file.write(Setting::TimeServerIndex, QString::number(index));
}

} // namespace tavrin::TimeSyncSettings
