#pragma once

#include <QString>
#include <QStringList>

namespace tavrin {

/// One command of the program's command line, parsed without acting on it.
struct Command {
    enum class Kind {
        None,          ///< empty, or nothing the program understands
        Start,         ///< "开始": start a run with the restored settings
        OpenAllDoors,  ///< "打开"
        CloseAllDoors, ///< "关闭"
        RunTaskNow,    ///< a task name alone
        SelectTask,    ///< a task name followed by text that names no method: select it only
        StartMethod,   ///< task + method + parameters: select, fill, start
        OpenDoors,     ///< "打开" + drive letters
        CloseDoors,    ///< "关闭" + drive letters
    };

    Kind kind = Kind::None;
    int task = -1;
    int method = -1;
    /// The parameters, split at commas (full-width commas count); for the program monitor
    /// the fifth field is the rest of the text, commas and all.
    QStringList fields;
    /// The drive letters after "打开"/"关闭".
    QString letters;

    bool operator==(const Command&) const = default;
};

/// Parses the whole command line (already joined into one text).
Command parseCommandLine(const QString& commandLine);

/// Checks every parameter of a task + method command before anything is changed: empty when
/// each field is present and converts, else one message naming the first field that does
/// not, its text and the form expected. \a commandLine is quoted in the message.
QString checkCommandFields(const Command& command, const QString& commandLine);

} // namespace tavrin
