/*
 * Parses one command-line text into a Command, and checks the parameters of a task-plus-method or
 * postpone command before anything acts on them. parseCommandLine tries these in turn: the fixed
 * words, the postpone prefix, whole task names, then a task-name prefix followed by a method name
 * and comma-separated parameters, and last the open/close word followed by drive letters.
 * checkCommandFields takes the method's rules from fieldRules, or a single minutes rule for
 * postpone. It tests the fields in order with fits and stops at the first that fails, building its
 * message with expectedForm and shown.
 */
#include "shell/CommandLine.h"

#include "core/StringTable.h"
#include "core/Types.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace tavrin {

namespace {

// Typed in a Chinese input method, these stand for their plain forms.
constexpr char16_t FullWidthComma = u'，';
constexpr char16_t FullWidthOpen = u'（';
constexpr char16_t FullWidthClose = u'）';

// Task names tried at the start of a command: two-character names first, then four, then five.
int findTask(const QString& text)
{
    // Shorter lengths are tried first, so a two-character name wins over a longer name that begins
    // with it. The result is -1 when no name of length 2, 4 or 5 starts the text.
    for (int length : {2, 4, 5}) {
        for (int kind = 0; kind < TaskKindCount; ++kind) {
            const QString name = taskName(kind);
            if (name.size() == length && text.startsWith(name))
                return kind;
        }
    }
    return -1;
}

// Returns the method named at the start of \a text and its length in \a length.
int findMethod(const QString& text, qsizetype* length)
{
    if (text.startsWith(methodName(Countdown))) {
        *length = methodName(Countdown).size();
        return Countdown;
    }
    // The CPU monitor's name is compared over exactly six characters after upper-casing, so any
    // letter case matches, and the reported length is always 6.
    if (text.left(6).toUpper() == methodName(CpuMonitor)) {
        *length = 6;
        return CpuMonitor;
    }
    for (int method : {Idle, Once, MemoryMonitor, NetworkMonitor, ProgramMonitor}) {
        if (text.startsWith(methodName(method))) {
            *length = methodName(method).size();
            return method;
        }
    }
    // Both schedules are matched on their first eight characters with full-width brackets made
    // plain, so either bracket style is accepted and the length is 8 either way.
    QString head = text.left(8);
    head.replace(FullWidthOpen, u'(').replace(FullWidthClose, u')');
    for (int method : {RegularSchedule, AdvancedSchedule}) {
        if (head == methodName(method)) {
            *length = 8;
            return method;
        }
    }
    // Here length is left untouched, and the caller keeps the command as a task selection only.
    return -1;
}

QStringList splitCommandParameters(QString parameters, int method)
{
    // Full-width commas become plain before the empty test and the split, so both separators can
    // be mixed in one command.
    parameters.replace(FullWidthComma, u',');
    // Empty text gives no fields, rather than the single empty field that split would return.
    if (parameters.isEmpty())
        return {};
    if (method != ProgramMonitor)
        return parameters.split(u',');
    // The program's name may itself hold commas: it is everything after the fourth comma.
    QStringList fields = parameters.split(u',');
    // Example: "a,b,c,d,e,f" splits into six fields and becomes a, b, c, d and "e,f". With five
    // fields or fewer, nothing is joined.
    if (fields.size() > 5) {
        const QString name = fields.mid(4).join(u',');
        fields = fields.mid(0, 4);
        fields << name;
    }
    return fields;
}

// What one parameter must look like.
struct FieldRule {
    enum Kind { Number, Choice, Program } kind;
    int label;      // index into the field names of resource 1457
    qint64 low = 0; // Number: inclusive range
    qint64 high = 0;
    QString first; // Choice: the two words accepted
    QString second;
};

// Rules come in field order, and a command's fields are matched to them position by position. A
// method that gets no rules is not checked at all.
std::vector<FieldRule> fieldRules(int method)
{
    // These labels index the CommandItemNames text after it is split at '|', so their order must
    // follow that text. checkCommandFields relies on Minutes being 1.
    enum Label { Hours, Minutes, Seconds, Day, Comparison, Value, Direction, State, ProgramName };
    const auto number = [](int label, qint64 low, qint64 high) {
        return FieldRule{FieldRule::Number, label, low, high, {}, {}};
    };
    const auto choice = [](int label, const QString& a, const QString& b) {
        return FieldRule{FieldRule::Choice, label, 0, 0, a, b};
    };
    const FieldRule compare =
        choice(Comparison, CommandWord::Above.toString(), CommandWord::Below.toString());
    const FieldRule typed = number(Value, 0, std::numeric_limits<qint32>::max());
    // The delay is hours 0–99, then minutes and seconds 0–59, and it is appended after the
    // monitors' condition fields.
    std::vector<FieldRule> delay = {number(Hours, 0, 99), number(Minutes, 0, 59), number(Seconds, 0, 59)};
    std::vector<FieldRule> rules;
    switch (method) {
    case Countdown:
    case Idle:
        return delay;
    case Once:
        // Once takes a day from 1 to 31 and then a clock time, with hours limited to 0–23.
        return {number(Day, 1, 31), number(Hours, 0, 23), number(Minutes, 0, 59), number(Seconds, 0, 59)};
    case MemoryMonitor:
        // Memory thus takes five fields: comparison, value, then the three delay fields.
        rules = {compare, typed};
        break;
    case CpuMonitor:
        rules = {compare, number(Value, 0, 100)};
        break;
    case NetworkMonitor:
        // Network takes six fields: direction, comparison, value, then the delay.
        rules = {choice(Direction, CommandWord::Download.toString(), CommandWord::Upload.toString()), compare,
                 typed};
        break;
    case ProgramMonitor:
        // The program monitor's delay allows 0–99 in each part, and the name comes fifth, matching
        // the split that gathers everything after the fourth comma. It returns before the shared
        // delay is appended.
        rules = {choice(State, CommandWord::Running.toString(), CommandWord::Closed.toString()),
                 number(Hours, 0, 99),
                 number(Minutes, 0, 99),
                 number(Seconds, 0, 99),
                 {FieldRule::Program, ProgramName, 0, 0, {}, {}}};
        return rules;
    default:
        return {}; // the schedules keep their own parameters
    }
    rules.insert(rules.end(), delay.begin(), delay.end());
    return rules;
}

QString expectedForm(const FieldRule& rule)
{
    switch (rule.kind) {
    case FieldRule::Number:
        // This builds the hint that follows a bad or missing field, such as the range 0 to 59 for
        // minutes.
        return LoadResText(Text::CommandWholeNumberRange).arg(rule.low).arg(rule.high);
    case FieldRule::Choice:
        return LoadResText(Text::CommandOneOfTwo).arg(rule.first, rule.second);
    case FieldRule::Program:
        return LoadResText(Text::CommandProgramName);
    }
    return {};
}

bool fits(const FieldRule& rule, const QString& field)
{
    switch (rule.kind) {
    case FieldRule::Number: {
        // Plain digits only: no sign, no blanks inside, nothing a conversion would guess at.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
        // At most ten digits keep toLongLong within qint64, so the range test sees the true value;
        // "007" passes as 7.
        if (!digits.match(field).hasMatch())
            return false;
        const qint64 value = field.toLongLong();
        return value >= rule.low && value <= rule.high;
    }
    case FieldRule::Choice:
        // Choices match exactly, case and all; the caller has already trimmed the field.
        return field == rule.first || field == rule.second;
    case FieldRule::Program:
        // A line break in the name would become lines of the settings file, a NUL would cut
        // it short there: no control characters at all.
        return !field.isEmpty() && std::none_of(field.begin(), field.end(), [](QChar c) {
            return c.unicode() < 0x20 || c.unicode() == 0x7f;
        });
    }
    return false;
}

// Line breaks are shown as typed escapes so that a message keeps its own lines.
QString shown(QString text)
{
    // Example: a CR LF pair between "a" and "b" is shown as a\r\nb, with literal backslashes, all
    // on one line.
    return text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
}

// The weekly grid's three fields each rewrite a whole group of boxes: one left out would
// empty its group, so a grid command gives all three or none.
QString checkRegularScheduleFields(const QStringList& fields)
{
    constexpr qsizetype Count = 3;
    // With two fields, the message names the third as missing (size + 1).
    if (fields.size() < Count)
        return LoadResText(Text::CommandMissingArgument).arg(fields.size() + 1);
    if (fields.size() > Count)
        return LoadResText(Text::CommandExtraItem)
            .arg(QString::number(Count + 1), shown(fields[Count]), methodName(RegularSchedule),
                 QString::number(Count));
    return {};
}

} // namespace

QString checkCommandFields(const Command& command, const QString& commandLine)
{
    // Postpone is checked even without fields, so a bare postpone reports its missing minutes.
    // Every other kind, except a method start with fields, passes unchecked.
    const bool postpone = command.kind == Command::Kind::Postpone;
    // A method named without parameters starts from the fields as they are.
    if (!postpone && (command.kind != Command::Kind::StartMethod || command.fields.isEmpty()))
        return {};
    // The grid only has its field count checked here; the content of its fields is not tested by
    // this function.
    if (!postpone && command.method == RegularSchedule) {
        const QString problem = checkRegularScheduleFields(command.fields);
        return problem.isEmpty()
                   ? problem
                   : LoadResText(Text::CommandLineWrong).arg(shown(commandLine.trimmed()), problem);
    }
    constexpr int MinutesLabel = 1;
    const std::vector<FieldRule> rules =
        postpone
            ? std::vector{FieldRule{FieldRule::Number, MinutesLabel, 1, LongestPostponementMinutes, {}, {}}}
            : fieldRules(command.method);
    // Methods without rules, such as the advanced schedule, pass with any fields.
    if (rules.empty())
        return {};
    const QStringList labels = LoadResText(Text::CommandItemNames).split(u'|');
    const auto label = [&](const FieldRule& rule) { return labels.value(rule.label); };
    QString problem;
    // The loop stops at the first failing field, so only one problem is reported. Fields are
    // trimmed, so " 5 " fits a number rule.
    for (size_t i = 0; i < rules.size() && problem.isEmpty(); ++i) {
        const FieldRule& rule = rules[i];
        const QString number = QString::number(i + 1);
        const QString field =
            i < size_t(command.fields.size()) ? command.fields[qsizetype(i)].trimmed() : QString();
        // A field beyond the list, or blank after trimming, counts as missing.
        if (field.isEmpty())
            problem = LoadResText(Text::CommandMissingItem).arg(number, label(rule), expectedForm(rule));
        else if (!fits(rule, field))
            problem =
                LoadResText(Text::CommandBadItem).arg(number, label(rule), shown(field), expectedForm(rule));
    }
    // Extra fields are reported only when all expected ones fit. Example: countdown "1,2,3,4" has
    // three rules, so field 4 is named as extra and three are said to be allowed.
    if (problem.isEmpty() && command.fields.size() > qsizetype(rules.size())) {
        const qsizetype extra = qsizetype(rules.size());
        problem = LoadResText(Text::CommandExtraItem)
                      .arg(QString::number(extra + 1), shown(command.fields[extra]),
                           postpone ? CommandWord::Postpone.toString() : methodName(command.method),
                           QString::number(extra));
    }
    if (problem.isEmpty())
        return {};
    return LoadResText(Text::CommandLineWrong).arg(shown(commandLine.trimmed()), problem);
}

Command parseCommandLine(const QString& commandLine)
{
    const QString text = commandLine.trimmed();
    Command command;
    if (text.isEmpty())
        return command;

    const QString open = CommandWord::Open.toString();
    const QString close = CommandWord::Close.toString();
    // Whole words are tried before any prefix test, so the open or close word alone means all
    // drives rather than drive letters.
    if (text == CommandWord::Start) {
        command.kind = Command::Kind::Start;
        return command;
    }
    if (text == open || text == close) {
        command.kind = text == open ? Command::Kind::OpenAllDoors : Command::Kind::CloseAllDoors;
        return command;
    }
    // Postpone splits its rest as a plain comma list; the minutes are checked later by
    // checkCommandFields.
    if (text.startsWith(CommandWord::Postpone)) {
        command.kind = Command::Kind::Postpone;
        const QString rest = text.mid(CommandWord::Postpone.size()).trimmed();
        command.fields = rest.isEmpty() ? QStringList() : splitCommandParameters(rest, Countdown);
        return command;
    }
    // A task name that is the whole text runs the task at once. This test comes before the prefix
    // search, which would read it as a selection.
    for (int kind = 0; kind < TaskKindCount; ++kind) {
        if (text == taskName(kind)) {
            command.kind = Command::Kind::RunTaskNow;
            command.task = kind;
            return command;
        }
    }

    command.task = findTask(text);
    if (command.task >= 0) {
        command.kind = Command::Kind::SelectTask;
        const QString rest = text.mid(taskName(command.task).size()).trimmed();
        qsizetype length = 0;
        command.method = findMethod(rest, &length);
        // Text after the task name that names no method leaves a selection only, with method -1
        // and no fields.
        if (command.method < 0)
            return command;
        command.kind = Command::Kind::StartMethod;
        command.fields = splitCommandParameters(rest.mid(length).trimmed(), command.method);
        return command;
    }

    // The open and close words are two characters each, so the letters are everything after them.
    // A text shorter than four characters stays None.
    if (text.size() >= 4 && (text.startsWith(open) || text.startsWith(close))) {
        command.kind = text.startsWith(open) ? Command::Kind::OpenDoors : Command::Kind::CloseDoors;
        command.letters = text.mid(2);
    }
    return command;
}

} // namespace tavrin
