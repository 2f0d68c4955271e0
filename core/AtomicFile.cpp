#include "core/AtomicFile.h"

#include "core/FileIo.h"
#include "core/Log.h"
#include "core/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin {

namespace {

bool fail(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

int lastError()
{
    return errno != 0 ? errno : EACCES;
}

/// Whether \a entry is "<name>." followed by the six characters mkstemp and QSaveFile put in
/// place of XXXXXX. A plain lower-case word ("tavrin.ini.backup") is a name a user gives a
/// copy; a random one is that only once in two hundred, and is then merely left in place.
bool isTemporaryOf(const QString& entry, const QString& name)
{
    constexpr int RandomChars = 6;
    if (entry.size() != name.size() + 1 + RandomChars || !entry.startsWith(name + u'.'))
        return false;
    const auto tail = entry.end() - RandomChars;
    const bool random =
        std::all_of(tail, entry.end(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
    return random && !std::all_of(tail, entry.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
}

/// A regular file owned by this user: nothing else is ours to remove.
bool isOwnRegularFile(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::geteuid();
}

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& content, QString* reason)
{
    const QFileInfo info(path);
    if (info.exists() && info.isDir())
        return fail(reason, LoadResText(Text::FolderOfSameName));
    // A rename would replace a read-only file, which the user means to protect.
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        return fail(reason, LoadResText(Text::FileReadOnly));
    if (!QDir().mkpath(info.absolutePath()))
        return fail(reason, LoadResText(Text::CannotCreateFolder));
    struct stat before {};
    const bool existed = ::stat(QFile::encodeName(path).constData(), &before) == 0 && S_ISREG(before.st_mode);
    QSaveFile file(path);
    // A portable settings file may be writable in a folder that is not.
    file.setDirectWriteFallback(true);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int error = lastError();
        qCWarning(lcFiles) << "Cannot open for writing" << path << ":" << qt_error_string(error);
        return fail(reason, fileErrorText(error));
    }
    if (existed) {
        // The new file stands in for the old one: root running the program must not take
        // a user's file over. Where this process may not give the file away, it stays ours.
        [[maybe_unused]] const int owned = ::fchown(file.handle(), before.st_uid, before.st_gid);
        [[maybe_unused]] const int moded = ::fchmod(file.handle(), before.st_mode & 07777);
        if (const int error = errno; owned != 0 || moded != 0)
            qCWarning(lcFiles) << "Cannot keep the owner and mode of" << path << ":"
                               << qt_error_string(error);
    }
    errno = 0;
    if (file.write(content) != content.size() || !file.flush()) {
        const int error = lastError();
        qCWarning(lcFiles) << "Cannot write" << path << ":" << qt_error_string(error);
        file.cancelWriting();
        return fail(reason, fileErrorText(error));
    }
    errno = 0;
    if (!file.commit()) {
        const int error = lastError();
        qCWarning(lcFiles) << "Cannot replace" << path << ":" << qt_error_string(error);
        return fail(reason, fileErrorText(error));
    }
    return true;
}

QStringList removeLeftoverTemporaries(const QString& folder, const QStringList& names)
{
    QStringList removed;
    const QDir dir(folder);
    if (!dir.exists())
        return removed;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        QStringList found;
        for (const QString& entry : entries) {
            if (isTemporaryOf(entry, name))
                found << entry;
        }
        if (found.isEmpty())
            continue;
        // A writer holds the lock from its temporary file until the rename.
        const FileLock lock(dir.filePath(name));
        for (const QString& entry : std::as_const(found)) {
            const QString path = dir.filePath(entry);
            if (isOwnRegularFile(path) && QFile::remove(path))
                removed << entry;
        }
    }
    if (!removed.isEmpty())
        qCInfo(lcFiles) << "Removed" << removed.size() << "temporary files left by an earlier run in"
                        << folder;
    return removed;
}

} // namespace tavrin
