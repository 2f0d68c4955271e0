#include "shell/CommandLine.h"

#include "core/Types.h"

namespace tavrin {

namespace {

// Task names tried at the start of a command: two-character names first, then four, then five.
int findTask(const QString& text)
{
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
    QString head = text.left(8);
    head.replace(u'（', u'(').replace(u'）', u')');
    for (int method : {RegularSchedule, AdvancedSchedule}) {
        if (head == methodName(method)) {
            *length = 8;
            return method;
        }
    }
    return -1;
}

QStringList splitFields(QString parameters, int method)
{
    parameters.replace(u'，', u',');
    if (parameters.isEmpty())
        return {};
    if (method != ProgramMonitor)
        return parameters.split(u',');
    // The program's name may itself hold commas: it is everything after the fourth comma.
    QStringList fields = parameters.split(u',');
    if (fields.size() > 5) {
        const QString name = fields.mid(4).join(u',');
        fields = fields.mid(0, 4);
        fields << name;
    }
    return fields;
}

} // namespace

Command parseCommandLine(const QString& commandLine)
{
    const QString text = commandLine.trimmed();
    Command command;
    if (text.isEmpty())
        return command;

    const QString open = QStringLiteral("打开");
    const QString close = QStringLiteral("关闭");
    if (text == QStringLiteral("开始")) {
        command.kind = Command::Kind::Start;
        return command;
    }
    if (text == open || text == close) {
        command.kind = text == open ? Command::Kind::OpenAllDoors : Command::Kind::CloseAllDoors;
        return command;
    }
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
        if (command.method < 0)
            return command;
        command.kind = Command::Kind::StartMethod;
        command.fields = splitFields(rest.mid(length).trimmed(), command.method);
        return command;
    }

    if (text.size() >= 4 && (text.startsWith(open) || text.startsWith(close))) {
        command.kind = text.startsWith(open) ? Command::Kind::OpenDoors : Command::Kind::CloseDoors;
        command.letters = text.mid(2);
    }
    return command;
}

} // namespace tavrin
