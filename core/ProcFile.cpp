/*
 * Reads small files, mainly /proc entries, through plain descriptors. readWholeFile opens, reads
 * from offset 0 to the end with pread and closes. KeptFile holds a /proc descriptor across
 * readings and opens it again once when a kept one fails. splitLines and keyedNumber pick numbers
 * out of "Key: value" text. errno survives the closing, so callers can tell why nothing came back.
 */
#include "core/ProcFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tavrin {

QString underRoot(const QString& root, const QString& relative)
{
    // underRoot("/", "proc/meminfo") gives "/proc/meminfo", and "/tmp/root" gives
    // "/tmp/root/proc/meminfo".
    return root.endsWith(QLatin1Char('/')) ? root + relative : root + QLatin1Char('/') + relative;
}

namespace {

int openForReading(const QByteArray& path)
{
    int fd = -1;
    do
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

/// Everything from the start of \a fd; nothing on a read error, with errno set.
std::optional<QByteArray> readFromStart(int fd)
{
    QByteArray content;
    char buffer[4096];
    for (;;) {
        // Reading at offset content.size() continues after the bytes already gathered, and each
        // call starts again from 0 without a seek, which a kept descriptor needs.
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, content.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return content;
        content.append(buffer, got);
    }
}

void closeKeepingErrno(int fd)
{
    // close may change errno; restoring it keeps the read's or open's error for the caller.
    const int error = errno;
    ::close(fd);
    errno = error;
}

} // namespace

std::optional<QByteArray> readWholeFile(const QString& path)
{
    // Plain descriptors rather than QFile or stdio: a probe may read a few hundred of these
    // per second.
    const int fd = openForReading(QFile::encodeName(path));
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> content = readFromStart(fd);
    closeKeepingErrno(fd);
    return content;
}

KeptFile::KeptFile(QString path)
    : m_path(std::move(path)), m_encodedPath(QFile::encodeName(m_path)),
      m_keep(m_encodedPath.startsWith("/proc/"))
{
}

KeptFile::~KeptFile()
{
    close();
}

void KeptFile::close()
{
    if (m_fd >= 0)
        closeKeepingErrno(m_fd);
    m_fd = -1;
}

std::optional<QByteArray> KeptFile::read()
{
    // A kept descriptor that fails (its process or device gone) gets one fresh open.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool reused = m_fd >= 0;
        if (!reused) {
            m_fd = openForReading(m_encodedPath);
            if (m_fd < 0)
                return std::nullopt;
        }
        std::optional<QByteArray> content = readFromStart(m_fd);
        // A file outside /proc is closed after every reading, so it is opened again by path next
        // time.
        if (!content || !m_keep)
            close();
        if (content || !reused)
            return content;
    }
    return std::nullopt;
}

QList<QByteArrayView> splitLines(QByteArrayView text)
{
    QList<QByteArrayView> lines;
    qsizetype from = 0;
    while (from < text.size()) {
        // A last line without a line feed is still returned; "a\n\nb" gives "a", an empty line and
        // "b".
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
        // The key must be followed directly by ':', so the key "Mem" does not match a "MemTotal:"
        // line.
        if (line.startsWith(key) && line.size() > key.size() && line[key.size()] == ':') {
            const QByteArrayView rest = line.sliced(key.size() + 1).trimmed();
            qsizetype digits = 0;
            // Only the leading digits count: "MemTotal:  16318480 kB" gives 16318480. A line whose
            // value starts without a digit gives nothing, and the search stops at the first line
            // with the key.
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
