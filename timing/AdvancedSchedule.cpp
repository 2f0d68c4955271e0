/*
 * Parses, tests and stores the advanced schedule's 16-character task codes and the GBK text files
 * of entries tied to them. A code holds a year (four digits or ----) followed by two digits each
 * for month, day, hour, minute, second and task kind. A 0 in any field means any value, so hour,
 * minute and second are stored one above the clock value, and days 32 to 38 name weekdays.
 * TaskCode::parse feeds fires, which tests a tick, and latestMoment, which decides whether a code
 * can still fire. AdvancedRun keeps parsed codes with their entry numbers and reports which kinds
 * and entry lists fire on a tick.
 */
#include "timing/AdvancedSchedule.h"

#include "core/Gbk.h"
#include "core/StringTable.h"
#include "core/Types.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace tavrin {

namespace {

// Reads the two characters at at and at+1. isDigit also accepts non-ASCII digits, so the check
// above '9' rejects those. A failure clears *ok but never sets it, so several calls can share one
// flag.
int twoDigits(const QString& code, int at, bool* ok)
{
    const QChar a = code[at];
    const QChar b = code[at + 1];
    if (!a.isDigit() || !b.isDigit() || a.unicode() > u'9' || b.unicode() > u'9') {
        *ok = false;
        return 0;
    }
    return (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
}

QStringList splitLines(const QByteArray& content)
{
    // The text is decoded from GBK and split on CRLF, CR or LF. A trailing line end leaves one
    // empty last piece, which is dropped, so "a\r\nb\r\n" gives two lines.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = fromGbk(content).split(lineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

std::optional<TaskCode> TaskCode::parse(const QString& code)
{
    if (code.size() != 16)
        return std::nullopt;
    TaskCode c;
    bool ok = true;
    // ---- means any year; a literal year 0000 is refused, since 0 already means any.
    if (code.left(4) != QStringLiteral("----")) {
        c.year = twoDigits(code, 0, &ok) * 100 + twoDigits(code, 2, &ok);
        if (c.year == 0)
            ok = false;
    }
    c.month = twoDigits(code, 4, &ok);
    c.day = twoDigits(code, 6, &ok);
    c.hour = twoDigits(code, 8, &ok);
    c.minute = twoDigits(code, 10, &ok);
    c.second = twoDigits(code, 12, &ok);
    c.task = twoDigits(code, 14, &ok);
    // The upper bounds allow the stored-plus-one values: hour up to 24 (clock 23), minute and
    // second up to 60, and day up to 38 (31 plus weekday 7). For example, "----021509310004" means
    // any year, 15 February, hour 9 (clock 08), minute 31 (clock :30), any second, task 4.
    if (!ok || c.month > 12 || c.day > 38 || c.hour > 24 || c.minute > 60 || c.second > 60 ||
        c.task >= TaskKindCount)
        return std::nullopt;
    return c;
}

QString TaskCode::text() const
{
    // Rebuilds the 16-character form, writing year 0 as ----, so parse(text()) gives back the same
    // fields.
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return (year == 0 ? QStringLiteral("----") : QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'))) +
           two(month) + two(day) + two(hour) + two(minute) + two(second) + two(task);
}

bool TaskCode::matchesMinute(const QDateTime& now) const
{
    const QDate d = now.date();
    const QTime t = now.time();
    if (year != 0 && year != d.year())
        return false;
    if (month != 0 && month != d.month())
        return false;
    // Days 1 to 31 are days of the month; 32 to 38 are Monday to Sunday as dayOfWeek plus 31, so
    // 33 matches any Tuesday.
    if (day != 0 && day != d.day() && day != d.dayOfWeek() + 31)
        return false;
    // The stored hour is one above the clock hour, so hour 1 matches 00:xx.
    if (hour != 0 && hour != t.hour() + 1)
        return false;
    return minute == 0 || minute == t.minute() + 1;
}

bool TaskCode::fires(const ScheduleTick& tick) const
{
    if (tick.isEmpty() || !matchesMinute(tick.now))
        return false;
    // A tick may span several seconds, so covers is asked for second - 1, the clock second the
    // code names.
    return second == 0 || tick.covers(second - 1);
}

// Gives the last instant the code could match, so that past codes can be recognised. A code
// without a year repeats and gets none.
std::optional<QDateTime> TaskCode::latestMoment() const
{
    if (year == 0)
        return std::nullopt;
    // Month 0 takes December, the latest month, and day 0 takes that month's last day. A weekday
    // walks back from the last day: 36 (Friday) in a month ending on a Sunday steps back two days.
    const int m = month == 0 ? 12 : month;
    const QDate first(year, m, 1);
    QDate date;
    if (day == 0) {
        date = QDate(year, m, first.daysInMonth());
    } else if (day <= 31) {
        date = QDate(year, m, day); // invalid for a day the month does not have
    } else {
        date = QDate(year, m, first.daysInMonth());
        while (date.dayOfWeek() != day - 31)
            date = date.addDays(-1);
    }
    if (!date.isValid())
        return QDateTime(); // never matches: counts as past
    // A field of 0 takes its latest value (23, 59 or 59); any other field takes its stored value
    // less one.
    const QTime time(hour == 0 ? 23 : hour - 1, minute == 0 ? 59 : minute - 1, second == 0 ? 59 : second - 1);
    return QDateTime(date, time);
}

namespace {
// An unparsable code counts as past and a yearless one never does. Any other code is past once its
// latest moment is not after now in whole seconds; an invalid latest moment, such as 30 February,
// counts as past.
bool codePast(const std::optional<TaskCode>& code, const QDateTime& nowWhole)
{
    if (!code)
        return true;
    const std::optional<QDateTime> latest = code->latestMoment();
    if (!latest)
        return false;
    return !latest->isValid() || nowWhole.secsTo(*latest) < 1;
}

// Drops the milliseconds so that secsTo compares whole seconds. For example, 10:00:00.900 against
// a latest moment of 10:00:00 gives 0 and counts as past.
QDateTime wholeSecond(const QDateTime& t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}
} // namespace

// An empty list gives true; a single code that can still fire gives false.
bool AllEntriesPast(const QStringList& codes, const QDateTime& now)
{
    const QDateTime whole = wholeSecond(now);
    for (const QString& code : codes) {
        if (!codePast(TaskCode::parse(code), whole))
            return false;
    }
    return true;
}

namespace {
bool asciiDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
} // namespace

// Checks shape only: ASCII digits, with ---- allowed for the year. The ranges are checked by
// parse.
bool isTaskCodeForm(const QString& code)
{
    return code.size() == 16 &&
           (code.startsWith(QStringLiteral("----")) || asciiDigits(QStringView(code).left(4))) &&
           asciiDigits(QStringView(code).mid(4));
}

bool isEntryFileName(const QString& name)
{
    if (name.size() == 16)
        return isTaskCodeForm(name);
    // A name is either a bare code or a code, '-', and five digits, 22 characters in all, as
    // entryFileName writes them.
    return name.size() == 22 && isTaskCodeForm(name.left(16)) && name[16] == u'-' &&
           asciiDigits(QStringView(name).mid(17));
}

bool hasEntryList(int kind)
{
    return kind == Lock || kind == ClosePrograms || kind == OpenFiles || kind == TextReminder;
}

QString entryFileName(const QString& code, int number)
{
    return code + u'-' + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

QList<ScheduleEntry> parseScheduleFile(const QByteArray& content)
{
    QList<ScheduleEntry> entries;
    for (const QString& raw : splitLines(content)) {
        const QString line = trimBlanks(raw);
        // Lines under 8 characters after trimming are skipped. A kept line is a flag character, a
        // five-character number field and the text; a number that is not numeric or lies outside 0
        // to 65535 becomes 0.
        if (line.size() < 8)
            continue;
        ScheduleEntry entry;
        entry.checked = readFlag(line[0]);
        bool ok = false;
        const int number = line.mid(1, 5).toInt(&ok);
        entry.number = ok && number >= 0 && number <= 65535 ? number : 0;
        entry.text = trimBlanks(line.mid(6));
        entries << entry;
    }
    return entries;
}

QByteArray formatScheduleFile(const QList<ScheduleEntry>& entries)
{
    QString text;
    for (const ScheduleEntry& e : entries)
        text += (e.checked ? u'1' : u'0') + QStringLiteral("%1").arg(e.number, 5, 10, QLatin1Char('0')) +
                trimBlanks(e.text) + QStringLiteral("\r\n");
    // An empty list still writes one line end, which parseScheduleFile reads back as an empty
    // list.
    if (entries.isEmpty())
        text = QStringLiteral("\r\n");
    return toGbk(text);
}

QList<ScheduleEntry> loadScheduleFile(const QString& path)
{
    // A missing path, a directory or a file that cannot be opened all give an empty list.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseScheduleFile(file.readAll());
}

QString ScheduleFolders::name()
{
    return methodName(AdvancedSchedule);
}

void LoadEntryList(QStringList& list, const QString& name, const ScheduleFolders& folders)
{
    // Characters 14 and 15 of the name hold the task kind. The defaults set here stay when no file
    // is found: six fields for "10", a single "0" for "04", and one empty line otherwise.
    const QString task = name.mid(14, 2);
    if (task == QStringLiteral("10"))
        list = {QString(),           QStringLiteral("0"), QStringLiteral("1"),
                QStringLiteral("0"), QStringLiteral("0"), QString()};
    else if (task == QStringLiteral("04"))
        list = {QStringLiteral("0")};
    else
        list = {QString()};
    if (!isEntryFileName(name))
        return;
    // The working folder is searched before the schedule folder, and the first existing file
    // decides. If that file cannot be opened or is empty, the defaults stay and the other folder
    // is not tried.
    for (const QString& folder : {folders.workingFolder(), folders.scheduleFolder()}) {
        const QString path = folder + name + QStringLiteral(".txt");
        if (!QFileInfo(path).isFile())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QStringList lines = splitLines(file.readAll());
        if (!lines.isEmpty())
            list = lines;
        return;
    }
}

void AdvancedRun::set(const QStringList& codes, const std::vector<int>& numbers)
{
    m_codes = codes;
    m_numbers = numbers;
    // numbers is padded with 0 or cut to the length of codes, so fire can index both lists by the
    // same position.
    m_numbers.resize(size_t(codes.size()), 0);
    m_parsed.clear();
    m_parsed.reserve(size_t(codes.size()));
    // Each code is parsed once here, so allPast and fire do not parse again on every tick.
    for (const QString& code : codes)
        m_parsed.push_back(TaskCode::parse(code));
}

void AdvancedRun::clear()
{
    m_codes.clear();
    m_numbers.clear();
    m_parsed.clear();
}

bool AdvancedRun::allPast(const QDateTime& now) const
{
    // Same rule as AllEntriesPast, on the codes parsed in set; a code that failed to parse counts
    // as past.
    const QDateTime whole = wholeSecond(now);
    for (const auto& code : m_parsed) {
        if (!codePast(code, whole))
            return false;
    }
    return true;
}

FiredEntries AdvancedRun::fire(const ScheduleTick& tick) const
{
    FiredEntries fired;
    for (size_t i = 0; i < m_parsed.size(); ++i) {
        const auto& code = m_parsed[i];
        if (!code || !code->fires(tick))
            continue;
        fired.any = true;
        // kinds is indexed by task, which parse keeps below TaskKindCount; the list entry keeps
        // the code's original text with its number.
        fired.kinds[size_t(code->task)] = true;
        if (hasEntryList(code->task))
            fired.listEntries.emplace_back(m_codes[qsizetype(i)], m_numbers[i]);
    }
    return fired;
}

} // namespace tavrin
