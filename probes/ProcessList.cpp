#include "probes/ProcessList.h"

#include "core/ProcFile.h"
#include "core/ProcStat.h"

#include <QFile>

#include <algorithm>
#include <charconv>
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

/// The file name of \a path; \a known when it spells the same ASCII name, so that reading
/// an unchanged name again costs no conversion.
QString baseName(std::string_view path, const QString* known = nullptr)
{
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (known && known->size() == qsizetype(name.size())) {
        qsizetype i = 0;
        while (i < known->size() && uchar(name[std::size_t(i)]) < 0x80 &&
               known->at(i).unicode() == uchar(name[std::size_t(i)]))
            ++i;
        if (i == known->size())
            return *known;
    }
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

/// "PID/FILE" in \a path, for the *at() calls below the process table.
struct PidPath {
    explicit PidPath(std::string_view pid) : m_pid(pid) {}
    const char* operator()(std::string_view file)
    {
        const std::size_t length = m_pid.copy(m_path, sizeof m_path - file.size() - 2);
        m_path[length] = '/';
        m_path[length + 1 + file.copy(m_path + length + 1, file.size())] = '\0';
        return m_path;
    }

private:
    std::string_view m_pid;
    char m_path[32];
};

/// The name of process \a pid (a decimal string) below the process table \a procFd; nothing
/// when the process ended while the table was read. \a shortNameOnly tells a process with
/// neither an executable nor arguments: a kernel thread or one that has ended and waits to
/// be reaped, neither of which will run another program. \a known is the name read before.
std::optional<QString> processName(int procFd, std::string_view pid, bool* shortNameOnly = nullptr,
                                   const QString* known = nullptr)
{
    PidPath at(pid);

    // Other users' links answer EACCES, kernel threads have none: both fall through quietly.
    char target[4096];
    const ssize_t length = ::readlinkat(procFd, at("exe"), target, sizeof target);
    if (length > 0 && std::size_t(length) < sizeof target) {
        std::string_view exe(target, std::size_t(length));
        constexpr std::string_view deleted = " (deleted)";
        if (exe.ends_with(deleted))
            exe.remove_suffix(deleted.size());
        if (!exe.empty())
            return baseName(exe, known);
    }
    if (const auto cmdline = readAt(procFd, at("cmdline"))) {
        const qsizetype end = cmdline->indexOf('\0');
        const std::string_view argv0(cmdline->constData(), std::size_t(end < 0 ? cmdline->size() : end));
        if (!argv0.empty()) {
            QString name = baseName(argv0, known);
            if (!name.isEmpty())
                return name;
        }
    }
    if (const auto comm = readAt(procFd, at("comm"))) {
        if (shortNameOnly)
            *shortNameOnly = true;
        return QFile::decodeName(comm->endsWith('\n') ? comm->chopped(1) : *comm);
    }
    return std::nullopt;
}

/// The identifier an entry of the process table names; nothing for its other entries.
std::optional<qint32> processId(std::string_view entry)
{
    if (entry.empty() || entry.size() > 9 ||
        !std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    qint32 id = 0;
    for (const char c : entry)
        id = id * 10 + (c - '0');
    return id;
}

} // namespace

std::optional<quint64> processStartTime(const QString& root, qint32 pid)
{
    const std::optional<QByteArray> stat =
        readWholeFile(underRoot(root, QStringLiteral("proc/%1/stat").arg(pid)));
    return stat ? statStartTime(*stat) : std::nullopt;
}

ProcessTable::ProcessTable(QString root) : m_root(std::move(root)) {}

ProcessTable::~ProcessTable()
{
    if (m_proc)
        ::closedir(m_proc);
    if (m_loadavg >= 0)
        ::close(m_loadavg);
}

bool ProcessTable::open()
{
    if (!m_proc)
        m_proc = ::opendir(QFile::encodeName(underRoot(m_root, QStringLiteral("proc"))).constData());
    if (m_proc && m_loadavg < 0)
        m_loadavg = ::open(QFile::encodeName(underRoot(m_root, QStringLiteral("proc/loadavg"))).constData(),
                           O_RDONLY | O_CLOEXEC);
    return m_proc != nullptr;
}

std::optional<quint64> ProcessTable::lastPid()
{
    // "0.20 0.18 0.12 1/80 11206": the last number is the identifier given out last.
    char text[128];
    const ssize_t got = m_loadavg < 0 ? -1 : ::pread(m_loadavg, text, sizeof text - 1, 0);
    if (got <= 0)
        return std::nullopt;
    std::string_view line(text, std::size_t(got));
    while (!line.empty() && (line.back() == '\n' || line.back() == ' '))
        line.remove_suffix(1);
    const std::size_t space = line.rfind(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::string_view last = line.substr(space + 1);
    return unsignedNumber(QByteArrayView(last.data(), qsizetype(last.size())));
}

bool ProcessTable::due(qint32 pid, const Known& known) const
{
    if (known.fixed)
        return false;
    const quint64 age = known.firstScan == 0 ? quint64(MiddleScans) : m_scan - known.firstScan;
    if (age < quint64(YoungScans))
        return true;
    const quint64 period = age < quint64(MiddleScans) ? RecheckScans : OldRecheckScans;
    return (m_scan + quint64(pid)) % period == 0;
}

void ProcessTable::readName(int procFd, const char* pid, Known& known)
{
    ++m_namesRead;
    bool shortNameOnly = false;
    if (auto name = processName(procFd, pid, &shortNameOnly, &known.name)) {
        known.name = std::move(*name);
        known.fixed = shortNameOnly;
    } else {
        known.inode = 0; // ended meanwhile: dropped below
    }
}

bool ProcessTable::refresh(const QString& name)
{
    if (!open()) {
        m_known.clear();
        return false;
    }
    const std::optional<quint64> last = lastPid();
    // A few identifiers given out since the last scan are looked up one by one (some are
    // threads, which answer with their process's name); many, or a wrap, list the table.
    if (!last || !m_lastPid || m_scan == 0 || *last < *m_lastPid || *last - *m_lastPid > NewIdsLookedUp)
        return refresh();
    ++m_scan;
    m_namesRead = 0;
    const int procFd = ::dirfd(m_proc);
    char text[16];
    const auto pidText = [&text](qint32 pid) {
        *std::to_chars(text, text + sizeof text - 1, pid).ptr = '\0';
        return text;
    };
    for (auto& [pid, known] : m_known) {
        known.seenScan = m_scan;
        if (known.name == name || due(pid, known))
            readName(procFd, pidText(pid), known);
    }
    for (quint64 id = *m_lastPid + 1; id <= *last; ++id) {
        const qint32 pid = qint32(id);
        Known& known = m_known[pid]; // one there before has ended: its identifier was given out again
        known = Known{};
        known.inode = 1; // not from a listing: the next listing reads the name again
        known.firstScan = known.seenScan = m_scan;
        readName(procFd, pidText(pid), known);
    }
    m_lastPid = last;
    std::erase_if(m_known, [](const auto& p) { return p.second.inode == 0; });
    return true;
}

bool ProcessTable::refresh()
{
    ++m_scan;
    m_namesRead = 0;
    // Read before the listing: a process that starts in between is listed now, and the next
    // scan lists again all the same.
    m_lastPid.reset();
    if (!open()) {
        m_known.clear();
        return false;
    }
    m_lastPid = lastPid();
    DIR* proc = m_proc;
    ::rewinddir(proc);
    const int procFd = ::dirfd(proc);
    while (const dirent* entry = ::readdir(proc)) {
        const std::optional<qint32> id = processId(entry->d_name);
        if (!id)
            continue;
        // The table's inode of a process's folder is new whenever the identifier went to
        // another process (and, rarely, when the kernel dropped it from its cache), so the
        // listing itself tells a reused identifier, at no cost.
        const quint64 inode = quint64(entry->d_ino) ? quint64(entry->d_ino) : 1;
        const auto [at, added] = m_known.try_emplace(*id);
        Known& known = at->second;
        known.seenScan = m_scan;
        if (added || known.inode != inode) {
            known.inode = inode;
            // What was running before the first scan is not young: it started who knows when.
            known.firstScan = m_scan == 1 ? 0 : m_scan;
            readName(procFd, entry->d_name, known);
        } else if (due(*id, known)) {
            readName(procFd, entry->d_name, known);
        }
    }
    std::erase_if(m_known,
                  [this](const auto& p) { return p.second.seenScan != m_scan || p.second.inode == 0; });
    return true;
}

bool ProcessTable::contains(const QString& name) const
{
    return std::any_of(m_known.begin(), m_known.end(), [&](const auto& p) { return p.second.name == name; });
}

std::vector<ProcessTable::Process> ProcessTable::processes() const
{
    std::vector<Process> list;
    list.reserve(m_known.size());
    for (const auto& [pid, known] : m_known)
        list.push_back({pid, known.name});
    std::sort(list.begin(), list.end(), [](const Process& a, const Process& b) { return a.pid < b.pid; });
    return list;
}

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
        const std::optional<qint32> id = processId(pid);
        if (!id)
            continue;
        if (auto name = processName(procFd, pid))
            processes.emplace_back(*id, std::move(*name));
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
