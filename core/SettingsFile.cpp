/*
 * Reads and edits an INI-style settings file kept as GB18030 bytes, with no cache. Every read
 * loads the lines through readLines, replays any queued writes on that copy with editLines, then
 * finds the section and key, matching Latin letters without regard to case. WriteSetting checks
 * each text for line breaks and queues the write in m_pending. The queue is flushed at once, or
 * when the outermost Batch ends. flush rereads the file under a FileLock, applies every queued
 * edit, and writes the file through writeFileAtomically only when some line changed. Failed writes
 * are logged each time but shown to the user at most once per object.
 */
#include "core/SettingsFile.h"

#include "core/AtomicFile.h"
#include "core/FileIo.h"
#include "core/Gbk.h"
#include "core/Log.h"
#include "core/StringTable.h"
#include "core/Ui.h"

#include <QDir>
#include <QtGlobal>

#include <utility>

namespace tavrin {

namespace {

// The most bytes ReadSettingText keeps of a value; capped cuts at a character boundary at or below
// this.
constexpr qsizetype MaxValueBytes = 1023;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray trimmedBlanks(const QByteArray& bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isBlank(bytes[begin]))
        ++begin;
    while (end > begin && isBlank(bytes[end - 1]))
        --end;
    return bytes.mid(begin, end - begin);
}

bool isLeadByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Bytes in this range start a two- or four-byte character; any other byte stands alone.
    return u >= 0x81 && u <= 0xFE;
}

bool isDigitByte(char c)
{
    return c >= '0' && c <= '9';
}

// How many bytes the GB18030 character at \a i takes: four for a lead byte and a digit,
// two for any other lead byte, else one.
qsizetype charWidth(const QByteArray& bytes, qsizetype i)
{
    // A lead byte in the last position counts as one byte, so no scan reads past the end.
    if (!isLeadByte(bytes[i]) || i + 1 >= bytes.size())
        return 1;
    return isDigitByte(bytes[i + 1]) ? 4 : 2;
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::optional<QByteArray> sectionName(const QByteArray& line)
{
    const QByteArray t = trimmedBlanks(line);
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    // Without a closing bracket the rest of the line is the name, so "[Main" and " [Main] x" both
    // give "Main".
    return trimmedBlanks(t.mid(1, close < 0 ? -1 : close - 1));
}

std::optional<QByteArray> keyName(const QByteArray& line)
{
    // Only the text before the first '=' is the key; a line with no '=' is never a key, so
    // comments and blank lines are skipped.
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return trimmedBlanks(line.left(eq));
}

struct SectionRange {
    qsizetype header = -1; // index of the [section] line
    qsizetype end = -1;    // one past its last line
};

// The first header with a matching name wins, and its range stops at the next header of any name.
// A repeated section later in the file is therefore neither read nor edited, and lines before the
// first header belong to no section.
SectionRange findSection(const QList<QByteArray>& lines, const QByteArray& name)
{
    SectionRange range;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto found = sectionName(lines[i]);
        if (!found)
            continue;
        // Reached only once the wanted header is found, so this next header closes its range.
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (gbkNamesEqual(*found, name))
            range.header = i;
    }
    if (range.header >= 0)
        range.end = lines.size();
    return range;
}

qsizetype findKey(const QList<QByteArray>& lines, const SectionRange& range, const QByteArray& key)
{
    // The first matching key wins; a later duplicate inside the same section is ignored.
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const auto found = keyName(lines[i]);
        if (found && gbkNamesEqual(*found, key))
            return i;
    }
    return -1;
}

// Cuts at most MaxValueBytes without splitting a two- or four-byte character.
QByteArray capped(const QByteArray& value)
{
    if (value.size() <= MaxValueBytes)
        return value;
    qsizetype i = 0;
    // For example, 1022 ASCII bytes followed by a two-byte character: at i = 1022 the width 2
    // would reach 1024, so the loop stops and 1022 bytes are kept.
    while (i < MaxValueBytes) {
        const qsizetype width = charWidth(value, i);
        if (i + width > MaxValueBytes)
            break;
        i += width;
    }
    return value.left(i);
}

} // namespace

bool hasLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

QString lineBreakRefusedText(const QString& what)
{
    return LoadResText(Text::LineBreakRefused).arg(what);
}

bool gbkNamesEqual(const QByteArray& a, const QByteArray& b)
{
    // Equal sizes let b be indexed at every position of a. Widths are measured on a only, and each
    // multibyte character must match byte for byte.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (const qsizetype width = charWidth(a, i); width > 1) {
            if (a.mid(i, width) != b.mid(i, width))
                return false;
            i += width - 1;
            continue;
        }
        // Only single bytes are folded to lower case, so "Main" equals "MAIN" but trail bytes are
        // never changed.
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

SettingsFile::SettingsFile(QString path) : m_path(std::move(path)) {}

std::optional<QList<QByteArray>> SettingsFile::readLines(QString* failure) const
{
    const FileRead read = readRegularFile(m_path, MaxTextFileBytes);
    switch (read.status) {
    case FileReadStatus::Ok:
        break;
    case FileReadStatus::Missing:
        // A missing file reads as empty, so the first write creates it.
        return QList<QByteArray>{};
    case FileReadStatus::NotRegular:
        if (failure)
            *failure = LoadResText(Text::SettingsNotRegularFile);
        return std::nullopt;
    case FileReadStatus::TooLarge:
        if (failure)
            *failure = LoadResText(Text::SettingsFileTooLarge);
        return std::nullopt;
    case FileReadStatus::Failed:
        if (failure)
            *failure = fileErrorText(read.error);
        return std::nullopt;
    }
    QByteArray content = read.content;
    // One trailing LF is dropped so the final line break does not add an empty last line; CRs are
    // stripped per line so both LF and CR LF files parse alike.
    if (content.endsWith('\n'))
        content.chop(1);
    if (content.isEmpty())
        return QList<QByteArray>{};
    QList<QByteArray> lines = content.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

namespace {

/// Applies one write to the file's lines: a whole section removed (no key), a key removed (no
/// value), or a key set. Returns whether anything changed.
bool editLines(QList<QByteArray>& lines, const QByteArray& sectionBytes, const std::optional<QString>& key,
               const std::optional<QString>& value)
{
    const SectionRange range = findSection(lines, sectionBytes);
    if (!key) {
        if (range.header < 0)
            return false;
        // Removes the header and every line up to the next header, blank lines included.
        lines.remove(range.header, range.end - range.header);
        return true;
    }
    const QByteArray keyBytes = toGb18030(*key);
    // Left empty when deleting; it is used only when a value is given.
    const QByteArray line = value ? keyBytes + '=' + toGb18030(*value) : QByteArray();
    if (range.header < 0) {
        if (!value)
            return false;
        // A new section goes at the very end of the file, with no blank line before it.
        lines.append('[' + sectionBytes + ']');
        lines.append(line);
        return true;
    }
    if (const qsizetype at = findKey(lines, range, keyBytes); at >= 0) {
        // The whole built line is compared, so an existing "Key = v" counts as different and is
        // rewritten as "Key=v".
        if (value && lines[at] == line)
            return false; // the same line again: no rewrite, no wait for the disk
        if (value)
            lines[at] = line;
        else
            lines.removeAt(at);
        return true;
    }
    if (!value)
        return false;
    // After the section's last non-blank line, so blank lines before the next section stay.
    qsizetype insertAt = range.end;
    while (insertAt > range.header + 1 && trimmedBlanks(lines[insertAt - 1]).isEmpty())
        --insertAt;
    lines.insert(insertAt, line);
    return true;
}

} // namespace

bool SettingsFile::WriteSetting(const QString& section, const std::optional<QString>& key,
                                const std::optional<QString>& value)
{
    // The check runs before queuing, so a refused write never reaches m_pending. The message names
    // the key, or the section when the whole section is being deleted.
    for (const QString* text : {&section, key ? &*key : nullptr, value ? &*value : nullptr}) {
        if (text && hasLineBreak(*text)) {
            qCWarning(lcSettings) << "Refused a line break in" << m_path << "section" << section << "key"
                                  << key.value_or(QString());
            if (m_ui)
                m_ui->information(lineBreakRefusedText(key ? *key : section));
            return false;
        }
    }

    m_pending.append({section, key, value});
    // Inside a batch this reports success after queuing only; the real outcome comes from flush,
    // whose result Batch's destructor drops.
    return m_batchDepth > 0 || flush();
}

bool SettingsFile::flush()
{
    // The queue is emptied first, so writes that fail below are not kept for a later flush.
    const QList<PendingWrite> pending = std::exchange(m_pending, {});
    if (pending.isEmpty())
        return true;
    // Read, change and replace under one lock, so another instance's write in between is
    // not lost.
    const FileLock lock(m_path);
    QString failure;
    std::optional<QList<QByteArray>> lines = readLines(&failure);
    // A missing file is not a failure here; readLines gives an empty list for it.
    if (!lines) {
        // What could not be read would be lost by writing the rest.
        m_lastWriteOk = false;
        reportWriteFailure(failure);
        return false;
    }
    bool changed = false;
    for (const PendingWrite& write : pending)
        changed = editLines(*lines, toGb18030(write.section), write.key, write.value) || changed;
    // With no change nothing is written and m_lastWriteOk keeps its last value.
    if (!changed)
        return true;
    QByteArray content;
    for (const QByteArray& l : *lines)
        content += l + "\r\n";
    QString reason;
    m_lastWriteOk = writeFileAtomically(m_path, content, &reason);
    if (!m_lastWriteOk)
        reportWriteFailure(reason);
    return m_lastWriteOk;
}

void SettingsFile::reportWriteFailure(const QString& reason)
{
    const QString text = LoadResText(Text::SettingsNotSaved).arg(QDir::toNativeSeparators(m_path), reason);
    qCWarning(lcSettings) << "Cannot write the settings file" << m_path << ":" << reason;
    // Every window writes its section; one box a run says it all.
    if (m_failureReported || !m_ui)
        return;
    m_failureReported = true;
    m_ui->information(text);
}

std::optional<QByteArray> SettingsFile::rawValue(const QString& section, const QString& key) const
{
    QString failure;
    // A file that cannot be read gives an empty list, so every key falls back to its default, and
    // the failure is only logged.
    QList<QByteArray> lines = readLines(&failure).value_or(QList<QByteArray>{});
    if (!failure.isEmpty())
        qCWarning(lcSettings) << "Cannot read the settings file" << m_path << ", using defaults:" << failure;
    for (const PendingWrite& write : m_pending) // a batch's writes, as they will be
        editLines(lines, toGb18030(write.section), write.key, write.value);
    const SectionRange range = findSection(lines, toGb18030(section));
    if (range.header < 0)
        return std::nullopt;
    const qsizetype at = findKey(lines, range, toGb18030(key));
    if (at < 0)
        return std::nullopt;
    const QByteArray& line = lines[at];
    // Returns the bytes after the first '=', blanks and quotes kept for the caller to handle.
    return line.mid(line.indexOf('=') + 1);
}

QString SettingsFile::ReadSettingText(const QString& section, const QString& key,
                                      const QString& defaultValue) const
{
    const auto raw = rawValue(section, key);
    if (!raw)
        return defaultValue;
    QByteArray value = trimmedBlanks(*raw);
    // Quotes are stripped only when both ends hold the same mark: "\"abc\"" gives abc, but
    // "\"abc'" is kept whole.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    value = capped(value);
    // Capping comes first, so a NUL beyond 1023 bytes has no effect.
    if (const qsizetype nul = value.indexOf('\0'); nul >= 0)
        value.truncate(nul);
    return fromGb18030(value);
}

int SettingsFile::ReadSettingInt(const QString& section, const QString& key, int defaultValue) const
{
    const QString text = ReadSettingText(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    qsizetype i = 0;
    // Blanks inside quotes survive ReadSettingText, so "' -12x'" still parses as -12.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    // A value of only "-" or "+" gives 0, not the default, because the text is not empty.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    quint32 magnitude = 0; // wraps like the 32-bit parse it stands for
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        magnitude = magnitude * 10u + static_cast<quint32>(text[i].unicode() - u'0');
    // The unsigned result is cast back modulo 2^32: "4294967297" gives 1 and "3000000000" gives
    // -1294967296.
    return static_cast<int>(negative ? 0u - magnitude : magnitude);
}

} // namespace tavrin
