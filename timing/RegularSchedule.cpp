/*
 * Keeps the regular schedule's weekly grid as one flag per box, stored as a string of 94 '1' or
 * '0' characters and filled from settings or from the command line. On Start, missingChoice asks
 * for a missing day, hour or minute. A tick fires at second 0 of a minute whose weekday, hour and
 * minute each have their own box or the matching every-box set.
 */
#include "timing/RegularSchedule.h"

#include "core/SettingsFile.h"
#include "core/TextIds.h"
#include "core/Types.h"

namespace tavrin {

RegularGrid RegularGrid::fromKey(const QString& key)
{
    RegularGrid grid;
    if (key.size() != Count)
        return grid;
    for (int i = 0; i < Count; ++i)
        grid.boxes[i] = key[i] == u'1' ? 1 : 0;
    return grid;
}

QString RegularGrid::toKey() const
{
    QString key;
    key.reserve(Count);
    for (auto b : boxes)
        key += b ? u'1' : u'0';
    return key;
}

RegularGrid RegularGrid::load(const SettingsFile& settings)
{
    return fromKey(settings.read(Setting::GridBoxes));
}

void RegularGrid::save(SettingsFile& settings) const
{
    settings.write(Setting::GridBoxes, toKey());
}

QStringList RegularGrid::applyCommandFields(const QStringList& fields)
{
    QStringList bad;
    const auto field = [&](int i) { return i < fields.size() ? fields[i].trimmed() : QString(); };
    // Days: one digit per box.
    for (int i = EveryDay; i < FirstHour; ++i)
        boxes[i] = 0;
    // Digit d sets box d, so '0' sets the every-day box and 1 to 7 the weekdays; an empty or
    // missing field leaves all eight clear.
    for (QChar c : field(0)) {
        if (c >= u'0' && c <= u'7')
            boxes[c.unicode() - u'0'] = 1;
        else
            bad << QString(c);
    }
    // Hours and minutes: two-digit groups.
    const auto groups = [&](const QString& text, int first, int count) {
        for (int i = first; i < first + count; ++i)
            boxes[i] = 0;
        for (qsizetype p = 0; p < text.size(); p += 2) {
            const QString group = text.mid(p, 2);
            bool ok = false;
            const int n = group.toInt(&ok);
            // Hour group "24" sets FirstHour + 24, the every-hour box, and minute group "60" sets
            // the every-minute box. A "30" in the hour field, or a lone last digit, goes to bad.
            if (group.size() == 2 && ok && group[0].isDigit() && group[1].isDigit() && n >= 0 && n < count)
                boxes[first + n] = 1;
            else
                bad << group;
        }
    };
    groups(field(1), FirstHour, 25);
    groups(field(2), FirstMinute, 61);
    return bad;
}

int RegularGrid::missingChoice() const
{
    const auto any = [this](int first, int last) {
        for (int i = first; i <= last; ++i)
            if (boxes[i])
                return true;
        return false;
    };
    if (!any(EveryDay, 7))
        return Text::AskSelectGridDay;
    if (!any(FirstHour, EveryHour))
        return Text::AskSelectGridHour;
    if (!any(FirstMinute, EveryMinute))
        return Text::AskSelectGridMinute;
    return 0;
}

bool RegularGrid::matchesMinute(const QDateTime& now) const
{
    // Wednesday 14:05 needs box 3 or 0, box 22 or 32, and box 38 or 93.
    const int w = now.date().dayOfWeek(); // Monday 1 to Sunday 7
    if (!boxes[EveryDay] && !boxes[w])
        return false;
    if (!boxes[EveryHour] && !boxes[FirstHour + now.time().hour()])
        return false;
    return boxes[EveryMinute] || boxes[FirstMinute + now.time().minute()];
}

} // namespace tavrin
