#pragma once

#include <QByteArray>
#include <QString>

namespace tavrin {

/// How reading a file went.
enum class FileReadStatus {
    Ok,
    Missing,    ///< no such file
    NotRegular, ///< a folder, a device, a pipe or a socket: never opened for reading
    TooLarge,   ///< more than the cap: read no further
    Failed,     ///< the file exists but could not be read
};

/// The content of a file and how reading it went.
struct FileRead {
    FileReadStatus status = FileReadStatus::Missing;
    QByteArray content; ///< whole only when status is Ok
    int error = 0;      ///< errno for Failed
};

/// Reads the regular file at \a path (symbolic links followed) when it holds at most
/// \a maxBytes. Files that report no size (those under /proc) are read up to the cap and no
/// further, and a pipe or a device is never opened in a way that could block.
FileRead readRegularFile(const QString& path, qint64 maxBytes);

/// An advisory lock (flock) around a read-modify-replace of \a path, held until destroyed.
/// It is taken on a sibling lock file, since the replace puts a new file in \a path's place;
/// where that cannot be created, on \a path itself; where neither can be opened, no lock is
/// taken and the caller goes on (a lone writer in a read-only folder).
class FileLock final {
public:
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    /// Whether the lock is held.
    bool locked() const { return m_fd >= 0; }
    /// The sibling lock file of \a path: ".<name>.lock" in the same folder.
    static QString lockPathFor(const QString& path);

private:
    int m_fd = -1;
};

/// Swaps what \a a and \a b name in one step (RENAME_EXCHANGE), so that neither name is ever
/// missing in between. False, with errno set, when either is missing or the file system
/// cannot swap (EINVAL, ENOSYS).
bool exchangePaths(const QString& a, const QString& b);

/// Why a file operation failed, in the user's words, from an errno value.
QString fileErrorText(int error);

} // namespace tavrin
