/*
 * Reads and writes the list files behind the list windows, where each line is a flag character
 * followed by the entry's text. LoadListFile screens a file before anything is appended: a folder,
 * the size cap, control bytes and the line cap are each checked in turn. parseListFile then
 * decodes the content as UTF-8 or GB18030, and parseListLine turns each line into an entry. The
 * ListFileRead result feeds listFileRefused and listReadText. Writing goes through formatListFile,
 * always as GB18030 with CR LF, while the file's lock is held. storeListFile also asks before
 * writing a file whose owner-write bit is clear, and puts the bits back afterwards.
 */
#include "lists/ListFile.h"

#include "core/AtomicFile.h"
#include "core/FileIo.h"
#include "core/Gbk.h"
#include "core/Log.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace tavrin {

// Only the digits 1 to 9 mean checked; "0", a letter or a blank all read as unchecked, so a
// damaged flag never turns an entry on.
bool readFlag(QChar flag)
{
    return flag >= u'1' && flag <= u'9';
}

// Only U+0020 counts as a blank here, unlike QString::trimmed, so tabs and other white space stay:
// "  1 a\t " becomes "1 a\t".
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

std::optional<ListEntry> parseListLine(const QString& line)
{
    const QString trimmed = trimBlanks(line);
    // A line needs its flag plus at least two more characters once trimmed: "1ab" gives the
    // checked entry "ab", while "1a", an empty line or a line of blanks gives nothing. Blanks
    // between the flag and the text are dropped too, so "0  x y" gives "x y" unchecked.
    if (trimmed.size() < 3)
        return std::nullopt;
    return ListEntry{trimBlanks(trimmed.mid(1)), readFlag(trimmed[0])};
}

std::optional<ListEntry> parseEntryItem(const QString& item)
{
    // Unlike a file line, an item is neither trimmed nor held to a minimum length: "1" gives a
    // checked entry with empty text, and the text keeps its blanks.
    if (item.isEmpty())
        return std::nullopt;
    return ListEntry{item.mid(1), readFlag(item[0])};
}

QString formatEntryItem(const ListEntry& entry)
{
    // The flag is written only as "1" or "0", so an item built here reads back through
    // parseEntryItem as the same entry.
    return (entry.checked ? QStringLiteral("1") : QStringLiteral("0")) + entry.text;
}

QList<ListEntry> parseListFile(const QByteArray& content, bool* decoded)
{
    // A file saved by an editor here is UTF-8; plain GBK text is seldom valid UTF-8 once it
    // holds any Chinese.
    bool utf8 = false;
    QString text;
    // UTF-8 is tried only when hasHighBytes says so, and only its strict decoding is taken. When
    // that fails, the bytes go to GB18030, which is handed the decoded pointer instead.
    if (hasHighBytes(content))
        text = fromUtf8Strict(content, &utf8);
    if (!utf8)
        text = fromGb18030(content, decoded);
    else if (decoded)
        *decoded = true;
    // Files edited on this side may end their lines in LF alone.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QList<ListEntry> entries;
    for (const QString& line : text.split(lineEnd)) {
        if (auto entry = parseListLine(line))
            entries << *entry;
    }
    return entries;
}

QByteArray formatListFile(const QList<ListEntry>& entries)
{
    QString text;
    for (const ListEntry& entry : entries)
        text += (entry.checked ? u'1' : u'0') + trimBlanks(entry.text) + QStringLiteral("\r\n");
    // An empty list is written as one bare line end rather than zero bytes; parseListLine drops
    // that empty line, so it reads back as no entries.
    if (entries.isEmpty())
        text = QStringLiteral("\r\n");
    return toGb18030(text);
}

namespace {

// Control bytes other than the blanks and line ends of text; GB18030 and UTF-8 never use
// them inside a character.
bool looksBinary(const QByteArray& content)
{
    return std::any_of(content.cbegin(), content.cend(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Only the listed bytes below 0x20 pass; any other, a NUL for one, makes the whole file
        // count as binary.
        return u < 0x20 && u != '\t' && u != '\n' && u != '\v' && u != '\f' && u != '\r' && u != 0x1A;
    });
}

qsizetype lineCount(const QByteArray& content)
{
    qsizetype lines = 0;
    for (qsizetype i = 0; i < content.size(); ++i) {
        // CR LF is counted once, at its LF, and a lone CR counts on its own. A last line without a
        // line end is not counted, so "a\r\nb\rc" gives 2.
        if (content[i] == '\n' || (content[i] == '\r' && (i + 1 == content.size() || content[i + 1] != '\n')))
            ++lines;
    }
    return lines;
}

} // namespace

ListFileRead LoadListFile(const QString& path, QList<ListEntry>& entries)
{
    // A folder is reported as Missing before any read is tried, so callers treat it like an absent
    // file and have nothing to tell.
    if (QFileInfo(path).isDir())
        return ListFileRead::Missing;
    const FileRead read = readRegularFile(path, MaxTextFileBytes);
    switch (read.status) {
    case FileReadStatus::Ok:
        break;
    case FileReadStatus::Missing:
        return ListFileRead::Missing;
    case FileReadStatus::NotRegular:
        qCWarning(lcLists) << "Not reading the list file" << path << ": not a regular file";
        return ListFileRead::NotRegular;
    case FileReadStatus::TooLarge:
        qCWarning(lcLists) << "Not reading the list file" << path << ": larger than" << MaxTextFileBytes
                           << "bytes";
        return ListFileRead::TooLarge;
    case FileReadStatus::Failed:
        qCWarning(lcLists) << "Cannot read the list file" << path << ":" << qt_error_string(read.error);
        return ListFileRead::Failed;
    }
    // The control-byte test runs before the line count, and each refusal returns before anything
    // reaches entries.
    if (looksBinary(read.content)) {
        qCWarning(lcLists) << "Not reading the list file" << path << ": it holds control bytes";
        return ListFileRead::NotText;
    }
    if (lineCount(read.content) > MaxListFileLines) {
        qCWarning(lcLists) << "Not reading the list file" << path << ": more than" << MaxListFileLines
                           << "lines";
        return ListFileRead::TooLarge;
    }
    bool decoded = true;
    // The entries are appended rather than assigned, so the caller's list keeps what it held.
    // Bytes that cannot be decoded still yield entries; they only change the result to
    // Undecodable.
    entries << parseListFile(read.content, &decoded);
    if (!decoded)
        qCWarning(lcLists) << "The list file" << path << "holds bytes that are not GB18030";
    return decoded ? ListFileRead::Read : ListFileRead::Undecodable;
}

bool listFileRefused(ListFileRead read)
{
    // Read, Missing and Undecodable are not refused: whatever content there was got shown, so
    // storing the shown list loses nothing unseen.
    return read == ListFileRead::Failed || read == ListFileRead::NotRegular ||
           read == ListFileRead::TooLarge || read == ListFileRead::NotText;
}

QString listReadText(const QString& path, ListFileRead read)
{
    const QString name = QDir::toNativeSeparators(path);
    switch (read) {
    case ListFileRead::Read:
    case ListFileRead::Missing:
        return {};
    case ListFileRead::Failed:
        return LoadResText(Text::ListFileNotRead).arg(name, LoadResText(Text::CannotRead));
    case ListFileRead::NotRegular:
        return LoadResText(Text::ListFileNotRead).arg(name, LoadResText(Text::NotRegularFile));
    case ListFileRead::TooLarge:
        // The byte cap is shown in MiB, rounded down, next to the line cap; a cap of 10485760
        // bytes would show as 10.
        return LoadResText(Text::ListFileNotRead)
            .arg(name, LoadResText(Text::FileTooLarge)
                           .arg(MaxTextFileBytes / (qint64(1024) * 1024))
                           .arg(MaxListFileLines));
    case ListFileRead::NotText:
        return LoadResText(Text::ListFileNotRead).arg(name, LoadResText(Text::NotTextFile));
    case ListFileRead::Undecodable:
        return LoadResText(Text::ListFileMixedEncoding).arg(name);
    }
    return {};
}

QString listWriteFailedText(const QString& path, const QString& reason)
{
    return LoadResText(Text::FileNotWritten).arg(QDir::toNativeSeparators(path), reason);
}

namespace {

bool writeListFileLocked(const QString& path, const QList<ListEntry>& entries, QString* error)
{
    // Each entry is one line: a line break would split it into entries nobody made.
    for (const ListEntry& entry : entries) {
        // The loop checks every entry before anything is written, so a refusal leaves the file
        // exactly as it was.
        if (hasLineBreak(entry.text)) {
            qCWarning(lcLists) << "Refused to write" << path << ": an entry holds a line break";
            if (error)
                *error = lineBreakRefusedText(entry.text);
            return false;
        }
    }
    const bool written = writeFileAtomically(path, formatListFile(entries), error);
    if (!written)
        qCWarning(lcLists) << "Cannot write the list file" << path << "with" << entries.size()
                           << "entries:" << (error ? *error : QString());
    return written;
}

} // namespace

bool writeListFile(const QString& path, const QList<ListEntry>& entries, QString* error)
{
    // The lock is held for the whole write, because writeListFileLocked takes none itself.
    const FileLock lock(path);
    return writeListFileLocked(path, entries, error);
}

ListFileStore storeListFile(const QString& path, const QList<ListEntry>& entries, Ui& ui, QString* error)
{
    const FileLock lock(path);
    const QFileInfo info(path);
    // A folder at path counts as no file at all, so there is no question and no set of bits to
    // restore.
    const bool existed = info.exists() && !info.isDir();
    // The "user" flags say what this process may do (everything, for root) and would set the
    // owner's bits when written back: keep to the file's own bits.
    constexpr QFileDevice::Permissions processFlags =
        QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    const QFileDevice::Permissions permissions =
        existed ? QFile::permissions(path) & ~processFlags : QFileDevice::Permissions{};
    // The owner's write bit is the read-only attribute here: root may write anything, so
    // asking the system whether writing is allowed would never find the file read-only.
    if (existed && !(permissions & QFileDevice::WriteOwner)) {
        if (!ui.askYesNo(LoadResText(Text::ListFileReadOnlyQuestion) +
                         QDir::toNativeSeparators(info.absoluteFilePath())))
            return ListFileStore::Declined;
        // A failure to add the write bit is only logged, and the write is still tried.
        if (!QFile::setPermissions(path, permissions | QFileDevice::WriteOwner))
            qCWarning(lcLists) << "Cannot make" << path << "writable";
    }
    const bool written = writeListFileLocked(path, entries, error);
    // The saved bits go back even when the write failed, so a file made writable for this store is
    // read-only again afterwards. These bits are the file's own, read before the question, without
    // the user flags.
    if (existed && !QFile::setPermissions(path, permissions))
        qCWarning(lcLists) << "Cannot give" << path << "its permissions back";
    return written ? ListFileStore::Stored : ListFileStore::Failed;
}

} // namespace tavrin
