#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tavrin {

/// The command line's own words, matched as typed (the condition words are also named in
/// the messages about a field that fits neither).
namespace CommandWord {
inline constexpr QStringView Start = u"开始";
inline constexpr QStringView Open = u"打开";
inline constexpr QStringView Close = u"关闭";
inline constexpr QStringView Above = u"大于";
inline constexpr QStringView Below = u"小于";
inline constexpr QStringView Download = u"下载时";
inline constexpr QStringView Upload = u"上传时";
inline constexpr QStringView Running = u"运行时";
inline constexpr QStringView Closed = u"关闭后";
inline constexpr QStringView Postpone = u"推迟";
} // namespace CommandWord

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
        Postpone,      ///< "推迟" + minutes: the running countdown, idle wait or once target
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

/// The most minutes "推迟" takes: a year.
inline constexpr qint64 LongestPostponementMinutes = 366LL * 24 * 60;

/// Checks every parameter of a task + method command (or of "推迟") before anything is changed: empty when
/// each field is present and converts, else one message naming the first field that does
/// not, its text and the form expected. A command without any parameter is fine: the run
/// starts from the saved fields. \a commandLine is quoted in the message.
QString checkCommandFields(const Command& command, const QString& commandLine);

} // namespace tavrin
