#include "probes/CpuCounters.h"

#include "core/Log.h"
#include "core/ProcFile.h"
#include "probes/Rounding.h"
#include "probes/Saturating.h"

#include <QByteArrayView>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>

namespace tavrin {

namespace {

struct CpuLine {
    int processor = -1;
    qint64 busy = 0;
    qint64 total = 0;
};

/// One "cpuN ..." line; nothing when a field is not a count or fewer than four are there.
std::optional<CpuLine> parseCpuLine(QByteArrayView line)
{
    CpuLine cpu;
    qint64 fields[8] = {};
    int count = 0;
    qsizetype pos = 3;
    bool ok = true;
    for (int index = -1; index < 8 && ok; ++index) {
        while (pos < line.size() && line[pos] == ' ')
            ++pos;
        qsizetype stop = line.indexOf(' ', pos);
        if (stop < 0)
            stop = line.size();
        if (stop == pos)
            break;
        const qint64 value = line.sliced(pos, stop - pos).toLongLong(&ok);
        // Processor numbers and tick counts are never negative; a processor number beyond
        // int makes no sense either.
        if (ok && (value < 0 || (index < 0 && value > std::numeric_limits<int>::max())))
            ok = false;
        if (index < 0)
            cpu.processor = int(value);
        else if (ok)
            fields[count++] = value;
        pos = stop;
    }
    if (!ok || count < 4)
        return std::nullopt;
    for (int i = 0; i < count; ++i)
        cpu.total = saturatingAdd(cpu.total, fields[i]);
    cpu.busy = std::max(qint64(0), saturatingSub(saturatingSub(cpu.total, fields[3]), fields[4]));
    return cpu;
}

/// The "cpuN user nice system idle iowait irq softirq steal guest guest_nice" lines. Guest
/// time is already part of user and nice, so only the first eight fields make the total;
/// iowait is time the processor had nothing to run, so it counts as idle.
QList<CpuLine> parseStat(QByteArrayView text)
{
    QList<CpuLine> lines;
    for (const QByteArrayView line : splitLines(text)) {
        if (!line.startsWith("cpu") || line.size() < 4 || line[3] < '0' || line[3] > '9')
            continue;
        if (const std::optional<CpuLine> cpu = parseCpuLine(line))
            lines.append(*cpu);
    }
    return lines;
}

} // namespace

CpuCounters::CpuCounters(const QString& root) : m_stat(underRoot(root, QStringLiteral("proc/stat"))) {}

bool CpuCounters::InitCpuCounters()
{
    CloseCpuCounters();
    const auto stat = m_stat.read();
    if (const int error = errno; !stat) {
        qCWarning(lcProbes) << "Cannot read" << m_stat.path() << ":" << qt_error_string(error);
        return false;
    }
    for (const CpuLine& cpu : parseStat(*stat))
        m_processors.append(cpu.processor);
    if (m_processors.isEmpty())
        return false;
    m_previous.resize(m_processors.size());
    m_latest.fill(0.0, m_processors.size());
    m_open = true;
    return true;
}

void CpuCounters::CollectCpuCounters()
{
    if (!m_open)
        return;
    const auto stat = m_stat.read();
    QHash<int, CpuLine> now;
    if (stat) {
        for (const CpuLine& cpu : parseStat(*stat))
            now.insert(cpu.processor, cpu);
    }
    for (qsizetype i = 0; i < m_processors.size(); ++i) {
        Times& previous = m_previous[i];
        const auto it = now.constFind(m_processors[i]);
        if (it == now.cend()) {
            // An offline processor has no line: it reads 0 and starts afresh when it is back.
            previous = {};
            m_latest[i] = 0.0;
            continue;
        }
        const qint64 total = saturatingSub(it->total, previous.total);
        const qint64 busy =
            std::clamp(saturatingSub(it->busy, previous.busy), qint64(0), std::max(total, qint64(0)));
        m_latest[i] = previous.valid && total > 0 ? 100.0 * double(busy) / double(total) : 0.0;
        previous = {it->busy, it->total, true};
    }
}

void CpuCounters::CloseCpuCounters()
{
    m_open = false;
    m_processors.clear();
    m_previous.clear();
    m_latest.clear();
}

int CpuCounters::GetCpuUsage()
{
    if (!m_open)
        return 0;
    CollectCpuCounters();
    double sum = 0;
    for (const double value : std::as_const(m_latest))
        sum += value;
    return int(roundHalfEven(sum / double(m_latest.size())));
}

} // namespace tavrin
