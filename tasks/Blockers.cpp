/*
 * Builds a note that names whoever holds back the selected power tasks. Shut down and restart look
 * at locks on "shutdown", standby and hibernate at locks on "sleep". Each action that is held
 * gives one line listing its holders.
 */
#include "tasks/Blockers.h"

#include "core/StringTable.h"

#include <QStringList>

namespace tavrin {

namespace {

/// Locks that only slow an action by a few seconds count too: the user sees who asked.
bool holdsBack(const Inhibitor& lock, QStringView action)
{
    // Any mode starting with "block" counts, as does "delay". The what field is a colon-separated
    // list, so "shutdown:sleep" holds back both actions.
    const bool blocks = lock.mode.startsWith(QLatin1String("block")) || lock.mode == QLatin1String("delay");
    return blocks && lock.what.split(u':').contains(action);
}

QString namesHolding(const std::vector<Inhibitor>& held, QStringView action)
{
    QStringList names;
    for (const Inhibitor& lock : held) {
        if (!holdsBack(lock, action))
            continue;
        // A holder with a blank name is shown by its pid.
        const QString who = lock.who.trimmed().isEmpty() ? QString::number(lock.pid) : lock.who.trimmed();
        const QString entry =
            lock.why.trimmed().isEmpty() ? who : LoadResText(Text::BlockerEntry).arg(who, lock.why.trimmed());
        // Identical entries are listed once, for example two locks from the same holder with the
        // same reason.
        if (!names.contains(entry))
            names << entry;
    }
    return names.join(u'、');
}

} // namespace

QString blockersNote(const std::vector<Inhibitor>& held, const TaskSelection& selection)
{
    QStringList lines;
    if (selection[ShutDown] || selection[Restart]) {
        if (const QString names = namesHolding(held, u"shutdown"); !names.isEmpty())
            lines << LoadResText(Text::BlockingShutdown).arg(names);
    }
    if (selection[Standby] || selection[Hibernate]) {
        if (const QString names = namesHolding(held, u"sleep"); !names.isEmpty())
            lines << LoadResText(Text::BlockingSleep).arg(names);
    }
    return lines.join(u'\n');
}

QString blockersNote(const Power& power, const TaskSelection& selection)
{
    // With no power task selected the inhibitors are not asked for at all.
    if (!selection[ShutDown] && !selection[Restart] && !selection[Standby] && !selection[Hibernate])
        return {};
    return blockersNote(power.inhibitors(), selection);
}

} // namespace tavrin
