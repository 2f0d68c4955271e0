/*
 * Resolves shortcuts, meaning link chains and desktop launchers, to their targets, and carries out
 * FileOperation. A source is first expanded into matches, then each match is removed, copied,
 * moved or renamed. copyAny and removeAny recurse only into real folders, so a link is handled as
 * the link itself and never followed. Launchers are parsed line by line: only the [Desktop Entry]
 * group counts, and values are unescaped before the URL or the Exec program is used.
 */
#include "lists/FileUtils.h"

#include "core/Log.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace tavrin {

namespace {

const QString DesktopSuffix = QStringLiteral(".desktop");

/// The path at the end of a chain of symbolic links; empty for a loop.
QString linkChainEnd(const QString& path)
{
    // The kernel gives up after 40 links as well.
    QString current = path;
    // An unreadable target ends the chain with empty at once; a chain still linking after 40 hops
    // counts as a loop.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymbolicLink())
            return current;
        // symLinkTarget gives an absolute path, so a relative link is resolved against its own
        // folder before the next hop.
        current = info.symLinkTarget();
        if (current.isEmpty())
            return {};
    }
    return {};
}

/// A value of the desktop-entry format with its escapes undone.
QString unescapeValue(QStringView value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A lone backslash at the end is kept; "\s" gives a space, and any other escaped
        // character, a second backslash included, stands for itself.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        out += next == u's'   ? QChar(u' ')
               : next == u'n' ? QChar(u'\n')
               : next == u't' ? QChar(u'\t')
               : next == u'r' ? QChar(u'\r')
                              : next;
    }
    return out;
}

/// The program of an Exec line: its first word, quotes and their escapes undone.
QString execProgram(const QString& exec)
{
    QString word;
    qsizetype i = 0;
    while (i < exec.size() && exec[i].isSpace())
        ++i;
    // From "\"/opt/My App/run\" %u" the program is "/opt/My App/run". Inside quotes a backslash
    // keeps the next character; unquoted, the word ends at the first blank.
    if (i < exec.size() && exec[i] == u'"') {
        for (++i; i < exec.size() && exec[i] != u'"'; ++i) {
            if (exec[i] == u'\\' && i + 1 < exec.size())
                ++i;
            word += exec[i];
        }
    } else {
        for (; i < exec.size() && !exec[i].isSpace(); ++i)
            word += exec[i];
    }
    return word;
}

QString launcherTarget(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(lcLists) << "Cannot read the launcher" << path << ":" << file.errorString();
        return {};
    }
    QString type;
    QString url;
    QString exec;
    bool inEntry = false;
    // Only keys of the [Desktop Entry] group count, so a later group cannot override them; within
    // the group, a later line of the same key wins.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // The key ends at the first "=", so a value may itself contain one.
        if (!inEntry || line.startsWith(u'#') || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = unescapeValue(QStringView(line).mid(equals + 1).trimmed());
        if (key == QLatin1String("Type"))
            type = value;
        else if (key == QLatin1String("URL"))
            url = value;
        else if (key == QLatin1String("Exec"))
            exec = value;
    }
    if (type == QLatin1String("Link")) {
        // A plain absolute path is taken as it is; otherwise only a file URL gives a path, and a
        // remote one gives empty.
        if (url.startsWith(u'/'))
            return url;
        const QUrl parsed(url);
        return parsed.isLocalFile() ? parsed.toLocalFile() : QString();
    }
    if (type == QLatin1String("Application")) {
        const QString program = execProgram(exec);
        if (program.isEmpty())
            return {};
        return program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    }
    return {};
}

bool hasWildcards(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

/// A name pattern in which only * and ? are wildcards; a bracket is part of a name.
QString literalBrackets(const QString& name)
{
    QString out = name;
    // Qt name filters read "[" as the start of a class; "[[]" is a class holding only that
    // character.
    return out.replace(u'[', QStringLiteral("[[]"));
}

/// Exists as anything, a dangling link included.
bool present(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows a link and is false for a dangling one, which must still count so that it
    // can be replaced or deleted.
    return info.exists() || info.isSymbolicLink();
}

bool isRealDir(const QString& path)
{
    const QFileInfo info(path);
    // A link to a folder counts as a file, so deleting or copying it touches the link, never the
    // folder behind it.
    return info.isDir() && !info.isSymbolicLink();
}

bool removeAny(const QString& path)
{
    if (isRealDir(path))
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool copyAny(const QString& from, const QString& to)
{
    // A folder copied into itself would never end.
    if (QFileInfo(to).absoluteFilePath().startsWith(QFileInfo(from).absoluteFilePath() + u'/'))
        return false;
    // An existing target goes first, as QFile::copy and QFile::link do not overwrite.
    if (present(to) && !removeAny(to))
        return false;
    if (!isRealDir(from)) {
        if (!MakeFolder(QFileInfo(to).absolutePath()))
            return false;
        if (QFileInfo(from).isSymbolicLink())
            return QFile::link(QFile::symLinkTarget(from), to);
        return QFile::copy(from, to);
    }
    if (!MakeFolder(to))
        return false;
    bool ok = true;
    const QDir dir(from);
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        ok = copyAny(dir.filePath(name), QDir(to).filePath(name)) && ok;
    return ok;
}

bool moveAny(const QString& from, const QString& to)
{
    if (present(to) && !removeAny(to))
        return false;
    if (!MakeFolder(QFileInfo(to).absolutePath()))
        return false;
    // rename() fails across file systems; then copy and delete.
    if (QDir().rename(from, to))
        return true;
    // The source is removed only after its whole copy succeeded.
    return copyAny(from, to) && removeAny(from);
}

} // namespace

bool isShortcut(const QString& path, Qt::CaseSensitivity sensitivity)
{
    return QFileInfo(path).isSymbolicLink() || path.endsWith(DesktopSuffix, sensitivity);
}

QString ResolveShortcut(const QString& path)
{
    const QString end = linkChainEnd(path);
    if (end.isEmpty())
        return {};
    // A launcher reached through links is read at the chain's end; a folder with a launcher's name
    // is not read.
    if (end.endsWith(DesktopSuffix, Qt::CaseInsensitive) && QFileInfo(end).isFile())
        return launcherTarget(end);
    return end == path ? QString() : end;
}

QString shortcutTargetIfAsked(const QString& path, bool resolve, Qt::CaseSensitivity sensitivity)
{
    if (!resolve || !isShortcut(path, sensitivity))
        return path;
    return ResolveShortcut(path);
}

bool MakeFolder(const QString& path)
{
    return !path.isEmpty() && QDir().mkpath(path);
}

namespace {

/// The files \a source names: itself when present, or what its wildcards match in its folder.
QStringList sourceMatches(const QString& source, bool pattern)
{
    const QFileInfo sourceInfo(source);
    QStringList matches;
    if (pattern) {
        const QDir folder = sourceInfo.absoluteDir();
        // Matched in the source's own folder, sorted by name, hidden entries included.
        const QStringList names = folder.entryList(
            {literalBrackets(sourceInfo.fileName())},
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& match : names)
            matches << folder.filePath(match);
    } else if (present(source)) {
        matches << sourceInfo.absoluteFilePath();
    }
    return matches;
}

bool copyOrMove(bool copy, const QStringList& matches, bool pattern, const QString& target)
{
    if (target.isEmpty())
        return false;
    // With wildcards the target is a folder even for a single match; a plain source goes inside
    // the target only when it is a real folder or ends in "/".
    const bool intoFolder = pattern || target.endsWith(u'/') || isRealDir(target);
    if (intoFolder && !MakeFolder(target))
        return false;
    bool ok = true;
    for (const QString& match : matches) {
        const QString to = intoFolder ? QDir(target).filePath(QFileInfo(match).fileName()) : target;
        // A match that would land on itself is skipped, as the replace step of copyAny or moveAny
        // would first delete it.
        if (QFileInfo(to).absoluteFilePath() == QFileInfo(match).absoluteFilePath())
            continue;
        ok = (copy ? copyAny(match, to) : moveAny(match, to)) && ok;
    }
    return ok;
}

bool renameOne(const QStringList& matches, const QString& target)
{
    if (target.isEmpty() || matches.size() != 1)
        return false;
    // A target with "/" is a full path; "new.txt" for "/d/old.txt" gives "/d/new.txt". Wildcards
    // must match exactly one entry.
    const QString to = target.contains(u'/') ? target : QFileInfo(matches.front()).dir().filePath(target);
    if (present(to))
        return false;
    return QDir().rename(matches.front(), to);
}

} // namespace

bool FileOperation(int code, const QString& source, const QString& target)
{
    // Only the last part is checked, so a "*" in a folder name is taken literally.
    const bool pattern = hasWildcards(QFileInfo(source).fileName());
    const QStringList matches = sourceMatches(source, pattern);
    if (matches.isEmpty())
        return false;
    switch (code) {
    case FoDelete: {
        bool ok = true;
        for (const QString& match : matches)
            ok = removeAny(match) && ok;
        return ok;
    }
    case FoCopy:
    case FoMove:
        return copyOrMove(code == FoCopy, matches, pattern, target);
    case FoRename:
        return renameOne(matches, target);
    default:
        return false;
    }
}

} // namespace tavrin
