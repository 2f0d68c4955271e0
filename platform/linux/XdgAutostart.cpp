/*
 * Builds the XDG autostart entry, finds where it lives, and writes or removes it. entryPath gives
 * the file's location and execValue escapes the executable for the Exec line. entry puts the text
 * together and ends it with OwnMark, which isOwnEntry then looks for. set writes only when the
 * file's content differs, and removes only files that carry the mark.
 */
#include "platform/linux/XdgAutostart.h"

#include "core/AtomicFile.h"
#include "core/FileIo.h"
#include "core/Log.h"
#include "core/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavrin::XdgAutostart {

namespace {

/// The line that tells our entry from one someone else put there under the same name.
const QByteArray OwnMark = QByteArrayLiteral("X-Tavrin-Autostart=true");
// A file larger than this fails to read. isOwnEntry then answers false, so switching off leaves
// the file alone, and switching on rewrites it.
constexpr qint64 MaxEntryBytes = qint64(64) * 1024;

} // namespace

QString entryPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value such as "cfg" is ignored, and ~/.config is used instead.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/tavrin.desktop");
}

QString execValue(const QString& executable)
{
    // Inside the quotes a backslash escapes ", `, $ and itself; the value as a whole is a
    // string, whose own escape doubles every backslash again. A "%" would be a field code.
    QString quoted;
    for (const QChar c : executable) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // The second level of escaping: a path `a"b` becomes `a\"b` after the loop, and `a\\"b` after
    // this line.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    quoted.replace(u'\n', QStringLiteral("\\n"));
    quoted.replace(u'\t', QStringLiteral("\\t"));
    quoted.replace(u'\r', QStringLiteral("\\r"));
    return u'"' + quoted + u'"';
}

QByteArray entry(const QString& executable)
{
    QByteArray text = QByteArrayLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Tavrin\n");
    text += "Comment=" + LoadResText(Text::AutostartComment).toUtf8() + '\n';
    text += "Exec=" + execValue(executable).toUtf8() + '\n';
    text += QByteArrayLiteral("Terminal=false\n"
                              "X-GNOME-Autostart-enabled=true\n") +
            OwnMark + '\n';
    return text;
}

bool isOwnEntry(const QString& path)
{
    const FileRead read = readRegularFile(path, MaxEntryBytes);
    // The mark must be a whole line. The same text inside a longer line does not count.
    return read.status == FileReadStatus::Ok && read.content.split('\n').contains(OwnMark);
}

bool set(bool on, const QString& executable, const QString& path)
{
    if (!on) {
        // A missing file, or an entry someone else wrote, already means "off", so both count as
        // success.
        if (!QFileInfo::exists(path) || !isOwnEntry(path))
            return true;
        if (QFile::remove(path))
            return true;
        qCWarning(lcShell) << "Cannot remove the autostart entry" << path;
        return false;
    }
    const QByteArray wanted = entry(executable);
    const FileRead read = readRegularFile(path, MaxEntryBytes);
    // An identical entry is left untouched, so its file is not rewritten.
    if (read.status == FileReadStatus::Ok && read.content == wanted)
        return true;
    QString reason;
    if (writeFileAtomically(path, wanted, &reason))
        return true;
    qCWarning(lcShell) << "Cannot write the autostart entry" << path << ":" << reason;
    return false;
}

} // namespace tavrin::XdgAutostart
