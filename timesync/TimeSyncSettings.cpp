#include "timesync/TimeSyncSettings.h"

#include "core/SettingsFile.h"
#include "core/StringTable.h"

namespace tavrin::TimeSyncSettings {

namespace {

QString section()
{
    return LoadResText(181);
}
QString addressKey()
{
    return LoadResText(1360);
}
QString indexKey()
{
    return LoadResText(1361);
}

} // namespace

const QStringList& ServerHosts()
{
    // NIST's servers answer the Time Protocol besides NTP; the first is the default (147).
    static const QStringList hosts = {
        QStringLiteral("time.nist.gov"),       QStringLiteral("time-a-g.nist.gov"),
        QStringLiteral("time-b-g.nist.gov"),   QStringLiteral("time-c-g.nist.gov"),
        QStringLiteral("time-d-g.nist.gov"),   QStringLiteral("time-a-wwv.nist.gov"),
        QStringLiteral("time-b-wwv.nist.gov"), QStringLiteral("utcnist.colorado.edu"),
    };
    return hosts;
}

QString address(const SettingsFile& file)
{
    return file.ReadSettingText(section(), addressKey(), LoadResText(147));
}

int index(const SettingsFile& file)
{
    return file.ReadSettingInt(section(), indexKey(), 0);
}

void save(SettingsFile& file, const QString& address, int index)
{
    file.WriteSetting(section(), addressKey(), address);
    file.WriteSetting(section(), indexKey(), QString::number(index));
}

} // namespace tavrin::TimeSyncSettings
