#include "lists/ListFile.h"

#include "core/AtomicFile.h"
#include "core/Gbk.h"
#include "core/StringTable.h"
#include "core/Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tavrin {

bool ReadFlag(QChar flag)
{
    return flag >= u'1' && flag <= u'9';
}

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

std::optional<ListEntry> ParseListLine(const QString& line)
{
    const QString trimmed = TrimBlanks(line);
    if (trimmed.size() < 3)
        return std::nullopt;
    return ListEntry{TrimBlanks(trimmed.mid(1)), ReadFlag(trimmed[0])};
}

std::optional<ListEntry> ParseEntryItem(const QString& item)
{
    if (item.isEmpty())
        return std::nullopt;
    return ListEntry{item.mid(1), ReadFlag(item[0])};
}

QString FormatEntryItem(const ListEntry& entry)
{
    return (entry.checked ? QStringLiteral("1") : QStringLiteral("0")) + entry.text;
}

QList<ListEntry> ParseListFile(const QByteArray& content)
{
    // Files edited on this side may end their lines in LF alone.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QList<ListEntry> entries;
    for (const QString& line : fromGbk(content).split(lineEnd)) {
        if (auto entry = ParseListLine(line))
            entries << *entry;
    }
    return entries;
}

QByteArray FormatListFile(const QList<ListEntry>& entries)
{
    QString text;
    for (const ListEntry& entry : entries)
        text += (entry.checked ? u'1' : u'0') + TrimBlanks(entry.text) + QStringLiteral("\r\n");
    if (entries.isEmpty())
        text = QStringLiteral("\r\n");
    return toGbk(text);
}

ListFileRead LoadListFile(const QString& path, QList<ListEntry>& entries)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return ListFileRead::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ListFileRead::Failed;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return ListFileRead::Failed;
    entries << ParseListFile(content);
    return ListFileRead::Read;
}

QString listWriteFailedText(const QString& path, const QString& reason)
{
    return QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason);
}

bool WriteListFile(const QString& path, const QList<ListEntry>& entries, QString* error)
{
    if (writeFileAtomically(path, FormatListFile(entries)))
        return true;
    if (error) {
        const QFileInfo info(path);
        *error = info.isDir() ? QStringLiteral("同名的文件夹已存在")
                              : QStringLiteral("文件或其所在的文件夹不可写");
    }
    return false;
}

ListFileStore StoreListFile(const QString& path, const QList<ListEntry>& entries, Ui& ui, QString* error)
{
    const QFileInfo info(path);
    const bool existed = info.exists() && !info.isDir();
    // The "user" flags say what this process may do (everything, for root) and would set the
    // owner's bits when written back: keep to the file's own bits.
    constexpr QFileDevice::Permissions processFlags = QFileDevice::ReadUser | QFileDevice::WriteUser
                                                      | QFileDevice::ExeUser;
    const QFileDevice::Permissions permissions =
        existed ? QFile::permissions(path) & ~processFlags : QFileDevice::Permissions{};
    // The owner's write bit is the read-only attribute here: root may write anything, so
    // asking the system whether writing is allowed would never find the file read-only.
    if (existed && !(permissions & QFileDevice::WriteOwner)) {
        if (!ui.askYesNo(LoadResText(113) + QDir::toNativeSeparators(info.absoluteFilePath())))
            return ListFileStore::Declined;
        QFile::setPermissions(path, permissions | QFileDevice::WriteOwner);
    }
    const bool written = WriteListFile(path, entries, error);
    if (existed)
        QFile::setPermissions(path, permissions);
    return written ? ListFileStore::Stored : ListFileStore::Failed;
}

} // namespace tavrin
