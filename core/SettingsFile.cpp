#include "core/SettingsFile.h"

#include "core/AtomicFile.h"
#include "core/Gbk.h"

#include <QFile>

namespace tavrin {

namespace {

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
    return u >= 0x81 && u <= 0xFE;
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
    return trimmedBlanks(t.mid(1, close < 0 ? -1 : close - 1));
}

std::optional<QByteArray> keyName(const QByteArray& line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return trimmedBlanks(line.left(eq));
}

struct SectionRange {
    qsizetype header = -1; // index of the [section] line
    qsizetype end = -1;    // one past its last line
};

SectionRange findSection(const QList<QByteArray>& lines, const QByteArray& name)
{
    SectionRange range;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto found = sectionName(lines[i]);
        if (!found)
            continue;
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
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const auto found = keyName(lines[i]);
        if (found && gbkNamesEqual(*found, key))
            return i;
    }
    return -1;
}

// Cuts at most MaxValueBytes without splitting a double-byte character.
QByteArray capped(const QByteArray& value)
{
    if (value.size() <= MaxValueBytes)
        return value;
    qsizetype i = 0;
    while (i < MaxValueBytes) {
        const qsizetype width = isLeadByte(value[i]) ? 2 : 1;
        if (i + width > MaxValueBytes)
            break;
        i += width;
    }
    return value.left(i);
}

} // namespace

bool gbkNamesEqual(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (isLeadByte(a[i]) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
            continue;
        }
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

SettingsFile::SettingsFile(QString path)
    : m_path(std::move(path))
{
}

QList<QByteArray> SettingsFile::readLines() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray content = file.readAll();
    if (content.endsWith('\n'))
        content.chop(1);
    if (content.isEmpty())
        return {};
    QList<QByteArray> lines = content.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

void SettingsFile::WriteSetting(const QString& section, const std::optional<QString>& key,
                                const std::optional<QString>& value)
{
    QList<QByteArray> lines = readLines();
    const QByteArray sectionBytes = toGbk(section);
    const SectionRange range = findSection(lines, sectionBytes);
    bool changed = false;

    if (!key) {
        if (range.header >= 0) {
            lines.remove(range.header, range.end - range.header);
            changed = true;
        }
    } else {
        const QByteArray keyBytes = toGbk(*key);
        const QByteArray line = value ? keyBytes + '=' + toGbk(*value) : QByteArray();
        if (range.header < 0) {
            if (value) {
                lines.append('[' + sectionBytes + ']');
                lines.append(line);
                changed = true;
            }
        } else if (const qsizetype at = findKey(lines, range, keyBytes); at >= 0) {
            if (value)
                lines[at] = line;
            else
                lines.removeAt(at);
            changed = true;
        } else if (value) {
            // After the section's last non-blank line, so blank lines before the next section stay.
            qsizetype insertAt = range.end;
            while (insertAt > range.header + 1 && trimmedBlanks(lines[insertAt - 1]).isEmpty())
                --insertAt;
            lines.insert(insertAt, line);
            changed = true;
        }
    }

    if (!changed)
        return;
    QByteArray content;
    for (const QByteArray& l : lines)
        content += l + "\r\n";
    m_lastWriteOk = writeFileAtomically(m_path, content);
}

std::optional<QByteArray> SettingsFile::rawValue(const QString& section, const QString& key) const
{
    const QList<QByteArray> lines = readLines();
    const SectionRange range = findSection(lines, toGbk(section));
    if (range.header < 0)
        return std::nullopt;
    const qsizetype at = findKey(lines, range, toGbk(key));
    if (at < 0)
        return std::nullopt;
    const QByteArray& line = lines[at];
    return line.mid(line.indexOf('=') + 1);
}

QString SettingsFile::ReadSettingText(const QString& section, const QString& key,
                                      const QString& defaultValue) const
{
    const auto raw = rawValue(section, key);
    if (!raw)
        return defaultValue;
    QByteArray value = trimmedBlanks(*raw);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    value = capped(value);
    if (const qsizetype nul = value.indexOf('\0'); nul >= 0)
        value.truncate(nul);
    return fromGbk(value);
}

int SettingsFile::ReadSettingInt(const QString& section, const QString& key, int defaultValue) const
{
    const QString text = ReadSettingText(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    quint32 magnitude = 0; // wraps like the 32-bit parse it stands for
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        magnitude = magnitude * 10u + static_cast<quint32>(text[i].unicode() - u'0');
    return static_cast<int>(negative ? 0u - magnitude : magnitude);
}

} // namespace tavrin
