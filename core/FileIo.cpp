#include "core/FileIo.h"

#include "core/Log.h"
#include "core/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin {

namespace {

int openFile(const QString& path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), flags | O_CLOEXEC | O_NOCTTY, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

namespace {

FileReadStatus openFailure(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return FileReadStatus::Missing;
    if (error == ENXIO || error == EISDIR)
        return FileReadStatus::NotRegular;
    return FileReadStatus::Failed;
}

/// Reads an open regular file of \a size bytes (as fstat saw it) into \a result, up to
/// \a maxBytes.
void readContent(int fd, qint64 size, qint64 maxBytes, FileRead& result)
{
    result.status = FileReadStatus::Ok;
    QByteArray content;
    // Reading beyond the cap tells a file that grew, or reports no size, from one that
    // fits; whole pages, since some /proc files take only aligned reads.
    constexpr qint64 Page = 4096;
    const qint64 limit = (maxBytes / Page + 1) * Page;
    content.resize(qsizetype(std::min<qint64>(limit, std::max<qint64>(size + 1, 16 * Page))));
    qint64 used = 0;
    for (;;) {
        if (used == content.size()) {
            if (used >= limit)
                break;
            content.resize(qsizetype(std::min<qint64>(limit, used * 2)));
        }
        const ssize_t got = ::read(fd, content.data() + used, size_t(content.size() - used));
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0) {
            result.error = errno;
            result.status = FileReadStatus::Failed;
            return;
        }
        if (got == 0)
            break;
        used += got;
    }
    if (used > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        return;
    }
    content.truncate(qsizetype(used));
    result.content = std::move(content);
}

} // namespace

FileRead readRegularFile(const QString& path, qint64 maxBytes)
{
    FileRead result;
    // O_NONBLOCK: opening a pipe must not wait for a writer; fstat below turns it away.
    const int fd = openFile(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        result.error = errno;
        result.status = openFailure(result.error);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = errno;
        result.status = FileReadStatus::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        result.status = FileReadStatus::NotRegular;
    } else if (st.st_size > maxBytes) {
        result.status = FileReadStatus::TooLarge;
    } else {
        readContent(fd, st.st_size, maxBytes, result);
    }
    ::close(fd);
    return result;
}

QString FileLock::lockPathFor(const QString& path)
{
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock");
}

FileLock::FileLock(const QString& path)
{
    // The first write creates the settings folder; the lock has to be there before it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    int fd = openFile(lockPathFor(path), O_RDWR | O_CREAT);
    if (fd < 0)
        fd = openFile(lockPathFor(path), O_RDONLY);
    if (fd < 0)
        fd = openFile(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        qCWarning(lcFiles) << "No lock for" << path << ":" << qt_error_string(error);
        return;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        qCWarning(lcFiles) << "Cannot lock" << path << ":" << qt_error_string(error);
        ::close(fd);
        return;
    }
    m_fd = fd;
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor releases the lock
}

bool exchangePaths(const QString& a, const QString& b)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                       RENAME_EXCHANGE) == 0;
}

QString fileErrorText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return LoadResText(Text::NoWriteRight);
    case ENOSPC:
    case EDQUOT:
        return LoadResText(Text::DiskFull);
    case EROFS:
        return LoadResText(Text::FileSystemReadOnly);
    case ENOENT:
    case ENOTDIR:
        return LoadResText(Text::CannotCreateFolder);
    default:
        return LoadResText(Text::FileError).arg(error);
    }
}

} // namespace tavrin
