#include "probes/ProcessList.h"

#include "probes/ProcFile.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// POSIX directory calls rather than std::filesystem: read_symlink adds an lstat and a path
// object per process, which took the 1 000-process scan from about 2.5 ms to 4.5 ms.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace tavrin {

namespace {

QString baseName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return QFile::decodeName(QByteArray(name.data(), qsizetype(name.size())));
}

/// The whole of a small file relative to \a dirFd, or nothing when it cannot be read.
std::optional<QByteArray> readAt(int dirFd, const char* path)
{
    const int fd = ::openat(dirFd, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray content;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        content.append(buffer, qsizetype(got));
    }
    ::close(fd);
    return content;
}

/// The name of process \a pid (a decimal string) below the process table \a procFd; nothing
/// when the process ended while the table was read.
std::optional<QString> processName(int procFd, std::string_view pid)
{
    char path[32];
    const auto at = [&](std::string_view file) {
        const std::size_t length = pid.copy(path, sizeof path - file.size() - 2);
        path[length] = '/';
        path[length + 1 + file.copy(path + length + 1, file.size())] = '\0';
        return path;
    };

    // Other users' links answer EACCES, kernel threads have none: both fall through quietly.
    char target[4096];
    const ssize_t length = ::readlinkat(procFd, at("exe"), target, sizeof target);
    if (length > 0 && std::size_t(length) < sizeof target) {
        std::string_view exe(target, std::size_t(length));
        constexpr std::string_view deleted = " (deleted)";
        if (exe.ends_with(deleted))
            exe.remove_suffix(deleted.size());
        if (!exe.empty())
            return baseName(exe);
    }
    if (const auto cmdline = readAt(procFd, at("cmdline"))) {
        const qsizetype end = cmdline->indexOf('\0');
        const std::string_view argv0(cmdline->constData(), std::size_t(end < 0 ? cmdline->size() : end));
        if (!argv0.empty()) {
            QString name = baseName(argv0);
            if (!name.isEmpty())
                return name;
        }
    }
    if (const auto comm = readAt(procFd, at("comm")))
        return QFile::decodeName(comm->endsWith('\n') ? comm->chopped(1) : *comm);
    return std::nullopt;
}

} // namespace

void GetProcessList(QStringList& names, QList<qint32>& ids, const QString& root)
{
    names = QStringList{QString()};
    ids = QList<qint32>{0};

    DIR* proc = ::opendir(QFile::encodeName(underRoot(root, QStringLiteral("proc"))).constData());
    if (!proc)
        return;
    const int procFd = ::dirfd(proc);
    std::vector<std::pair<qint32, QString>> processes;
    while (const dirent* entry = ::readdir(proc)) {
        const std::string_view pid(entry->d_name);
        if (pid.empty() || pid.size() > 9
            || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        qint32 id = 0;
        for (const char c : pid)
            id = id * 10 + (c - '0');
        if (auto name = processName(procFd, pid))
            processes.emplace_back(id, std::move(*name));
    }
    ::closedir(proc);
    std::sort(processes.begin(), processes.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    names.clear();
    ids.clear();
    names.reserve(qsizetype(processes.size()));
    ids.reserve(qsizetype(processes.size()));
    for (auto& [id, name] : processes) {
        ids.append(id);
        names.append(std::move(name));
    }
}

} // namespace tavrin
