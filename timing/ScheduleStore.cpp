#include "timing/ScheduleStore.h"

#include "core/AtomicFile.h"
#include "core/FileIo.h"
#include "core/Log.h"
#include "core/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace tavrin {

namespace {

// Lies in a new schedule folder until the store is finished: the schedule file that goes with
// the folder, or nothing when the schedule file stays as it is. Not a ".txt", so no reader of
// per-entry files ever takes it for one.
const QString JournalName = QStringLiteral(".journal");

void reach(const StoreStepHook& hook, StoreStep step)
{
    if (hook)
        hook(step);
}

QString folderPath(const ScheduleFolders& folders)
{
    return folders.scheduleFolder().chopped(1);
}

bool isDigits(QStringView text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isAlphanumeric(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

/// What stores leave beside the schedule folder: "<name>.new-<pid>" (a folder being built, or
/// after the swap the old one) and "<name>.old-<pid>" (the old folder moved aside).
QStringList leftovers(const ScheduleFolders& folders, const QString& kind)
{
    const QString prefix = ScheduleFolders::name() + u'.' + kind + u'-';
    QStringList found;
    const QFileInfoList entries =
        QDir(folders.programFolder)
            .entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& f : entries) {
        if (f.fileName().startsWith(prefix) && isDigits(QStringView(f.fileName()).mid(prefix.size())))
            found << f.absoluteFilePath();
    }
    return found;
}

QStringList allLeftovers(const ScheduleFolders& folders)
{
    return leftovers(folders, QStringLiteral("new")) + leftovers(folders, QStringLiteral("old"));
}

/// The temporary files of schedule-file writes that were cut short.
void removeTemporaryFiles(const ScheduleFolders& folders)
{
    const QString prefix = QFileInfo(folders.scheduleFile()).fileName() + u'.';
    const QFileInfoList entries = QDir(folders.programFolder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& f : entries) {
        const QString name = f.fileName();
        if (name.size() == prefix.size() + 6 && name.startsWith(prefix) &&
            isAlphanumeric(QStringView(name).mid(prefix.size())))
            QFile::remove(f.absoluteFilePath());
    }
}

/// Where the schedule folder is missing: puts back what a store cut short left aside.
void restoreMissingFolder(const ScheduleFolders& folders)
{
    const QString folder = folderPath(folders);
    if (QFileInfo::exists(folder))
        return;
    // A new folder built whole by a store that wrote the schedule file before it (one without
    // a journal); one with a journal was never decided on.
    for (const QString& built : leftovers(folders, QStringLiteral("new"))) {
        if (!QFileInfo::exists(built + u'/' + JournalName) && QDir().rename(built, folder)) {
            qCWarning(lcTiming) << "Put the schedule folder of an unfinished store in place:" << built;
            return;
        }
    }
    for (const QString& old : leftovers(folders, QStringLiteral("old"))) {
        if (QDir().rename(old, folder)) {
            qCWarning(lcTiming) << "Put the old schedule folder back in place:" << old;
            return;
        }
    }
}

/// Moves what is not a per-entry file (working folders and their locks) from \a from into
/// \a to; a name already there stays as it is.
void moveNonLists(const QString& from, const QString& to)
{
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& f : entries) {
        if (f.fileName() == JournalName || (f.isFile() && f.suffix() == QStringLiteral("txt")))
            continue;
        QDir().rename(f.absoluteFilePath(), to + u'/' + f.fileName());
    }
}

/// The user agreed to replace a read-only schedule file before the store began; it stays
/// read-only.
bool writeScheduleFile(const QString& path, const QByteArray& content)
{
    const QFileInfo info(path);
    // Only the owner, group and other bits: the "user" bits describe the caller, not the file.
    const QFileDevice::Permissions permissions =
        info.isFile() ? info.permissions() & QFileDevice::Permissions(0x7077) : QFileDevice::Permissions();
    const bool readOnly = info.isFile() && !(permissions & QFileDevice::WriteOwner);
    if (readOnly)
        QFile::setPermissions(path, permissions | QFileDevice::WriteOwner);
    const bool written = writeFileAtomically(path, content);
    if (readOnly)
        QFile::setPermissions(path, permissions);
    return written;
}

/// Ends a store whose new folder is in place (it holds the journal): the schedule file follows
/// the folder. Then nothing of earlier stores is left.
std::optional<QString> finishStore(const ScheduleFolders& folders, const StoreStepHook& hook)
{
    const QString folder = folderPath(folders);
    const QString journal = folder + u'/' + JournalName;
    std::optional<QString> failed;
    if (QFileInfo(journal).isFile()) {
        for (const QString& aside : allLeftovers(folders))
            moveNonLists(aside, folder);
        reach(hook, StoreStep::Moved);
        const FileRead read = readRegularFile(journal, MaxTextFileBytes);
        if (read.status == FileReadStatus::Ok && !read.content.isEmpty() &&
            !writeScheduleFile(folders.scheduleFile(), read.content)) {
            qCWarning(lcTiming) << "Cannot write the schedule file" << folders.scheduleFile();
            failed = folders.scheduleFile();
        }
        reach(hook, StoreStep::ScheduleFile);
        QFile::remove(journal);
        reach(hook, StoreStep::Journal);
    }
    for (const QString& leftover : allLeftovers(folders))
        QDir(leftover).removeRecursively();
    removeTemporaryFiles(folders);
    reach(hook, StoreStep::Done);
    return failed;
}

/// Puts \a staging in the place of \a folder.
bool swapIn(const QString& staging, const QString& folder, const QString& pid)
{
    if (exchangePaths(staging, folder))
        return true;
    const int error = errno;
    if (!QFileInfo::exists(folder))
        return QDir().rename(staging, folder);
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) {
        qCWarning(lcTiming) << "Cannot swap in the new schedule folder:" << qt_error_string(error);
        return false;
    }
    // A file system that cannot swap: the folder is missing for a moment, which recovery covers.
    const QString old = folder + QStringLiteral(".old-") + pid;
    QDir(old).removeRecursively();
    if (!QDir().rename(folder, old))
        return false;
    if (QDir().rename(staging, folder))
        return true;
    QDir().rename(old, folder);
    return false;
}

} // namespace

bool linkOrCopy(const QString& from, const QString& to)
{
    // The working folder and the schedule folder share one file system, so a copy can be a
    // second name for the same file: nothing writes into a per-entry file in place (every
    // write replaces the file whole), so the two names never see each other's changes.
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ||
           QFile::copy(from, to);
}

QString scheduleLockPath(const ScheduleFolders& folders)
{
    return folders.scheduleFile();
}

std::optional<QString> recoverScheduleStore(const ScheduleFolders& folders, const StoreStepHook& hook)
{
    restoreMissingFolder(folders);
    return finishStore(folders, hook);
}

std::optional<QString> commitScheduleStore(const ScheduleFolders& folders,
                                           const std::optional<QByteArray>& scheduleFile,
                                           const QStringList& entryFiles, const StoreStepHook& hook)
{
    const QString folder = folderPath(folders);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString staging = folder + QStringLiteral(".new-") + pid;
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging))
        return folder;
    for (const QString& name : entryFiles) {
        const QString from = folders.workingFolder() + name;
        if (name.endsWith(QStringLiteral(".txt")) && isEntryFileName(name.chopped(4)) &&
            QFileInfo(from).isFile())
            linkOrCopy(from, staging + u'/' + name);
    }
    bool swapped = writeFileAtomically(staging + u'/' + JournalName, scheduleFile.value_or(QByteArray()));
    if (swapped) {
        reach(hook, StoreStep::Staged);
        swapped = swapIn(staging, folder, pid);
    }
    if (!swapped) {
        qCWarning(lcTiming) << "Cannot put the new schedule folder in place of" << folder;
        QDir(staging).removeRecursively();
        return folder;
    }
    reach(hook, StoreStep::Swapped);
    return finishStore(folders, hook);
}

} // namespace tavrin
