#include "core/ProcFile.h"

#include <QFile>

#include <cstdio>

namespace tavrin {

QString underRoot(const QString& root, const QString& relative)
{
    return root.endsWith(QLatin1Char('/')) ? root + relative : root + QLatin1Char('/') + relative;
}

std::optional<QByteArray> readWholeFile(const QString& path)
{
    // stdio rather than QFile: a probe may read a few hundred of these per second.
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rbe");
    if (!file)
        return std::nullopt;
    QByteArray content;
    char buffer[4096];
    bool failed = false;
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
        content.append(buffer, qsizetype(got));
        if (got < sizeof buffer) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return content;
}

QList<QByteArrayView> splitLines(QByteArrayView text)
{
    QList<QByteArrayView> lines;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf('\n', from);
        if (end < 0)
            end = text.size();
        lines.append(text.sliced(from, end - from));
        from = end + 1;
    }
    return lines;
}

std::optional<qint64> keyedNumber(QByteArrayView text, QByteArrayView key)
{
    for (const QByteArrayView line : splitLines(text)) {
        if (line.startsWith(key) && line.size() > key.size() && line[key.size()] == ':') {
            const QByteArrayView rest = line.sliced(key.size() + 1).trimmed();
            qsizetype digits = 0;
            while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
                ++digits;
            bool ok = false;
            const qint64 value = rest.first(digits).toLongLong(&ok);
            if (!ok)
                return std::nullopt;
            return value;
        }
    }
    return std::nullopt;
}

} // namespace tavrin
