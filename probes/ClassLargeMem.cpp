#include "probes/ClassLargeMem.h"

#include "core/Log.h"
#include "core/ProcFile.h"
#include "core/StringTable.h"
#include "probes/Rounding.h"
#include "probes/Saturating.h"

#include <QByteArrayView>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <limits>
#include <optional>

namespace tavrin {

namespace {

constexpr qint64 KB = 1024;

/// The soft "Max address space" limit in bytes; nothing when unlimited or unreadable.
std::optional<qint64> addressSpaceLimit(QByteArrayView limits)
{
    constexpr QByteArrayView key("Max address space");
    const qsizetype at = limits.indexOf(key);
    if (at < 0)
        return std::nullopt;
    QByteArrayView rest = limits.sliced(at + key.size()).trimmed();
    const qsizetype end = rest.indexOf(' ');
    bool ok = false;
    const qint64 soft = rest.first(end < 0 ? rest.size() : end).toLongLong(&ok);
    return ok ? std::optional<qint64>(soft) : std::nullopt;
}

/// The size of the user address space, found as the power of two just above the highest user
/// mapping: the kernel puts the stack right below the top of that space. Mappings in the
/// upper half (x86's vsyscall page) belong to the kernel and are skipped.
std::optional<qint64> userAddressSpace(QByteArrayView maps)
{
    quint64 highest = 0;
    for (const QByteArrayView line : splitLines(maps)) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash > 0 && space > dash) {
            bool ok = false;
            const quint64 top = line.sliced(dash + 1, space - dash - 1).toULongLong(&ok, 16);
            if (ok && top < (quint64(1) << 63))
                highest = std::max(highest, top);
        }
    }
    if (highest == 0)
        return std::nullopt;
    return qint64(std::bit_ceil(highest));
}

} // namespace

ClassLargeMem::ClassLargeMem(QString root)
    : m_root(std::move(root)), m_meminfo(underRoot(m_root, QStringLiteral("proc/meminfo"))),
      m_status(underRoot(m_root, QStringLiteral("proc/self/status"))),
      m_limits(underRoot(m_root, QStringLiteral("proc/self/limits")))
{
}

void ClassLargeMem::Refresh()
{
    // A failed reading leaves zeros, never the previous snapshot's values.
    m_memoryLoad = 0;
    m_totalPhys = m_availPhys = m_totalVirtual = m_availVirtual = 0;
    m_lastError.clear();

    const auto meminfo = m_meminfo.read();
    if (const int error = errno; !meminfo)
        qCWarning(lcProbes) << "Cannot read" << m_meminfo.path() << ":" << qt_error_string(error);
    const auto total = meminfo ? keyedNumber(*meminfo, "MemTotal") : std::nullopt;
    const auto available = meminfo ? keyedNumber(*meminfo, "MemAvailable") : std::nullopt;
    if (total)
        m_totalPhys = saturatingMul(*total, KB);
    if (available)
        m_availPhys = saturatingMul(*available, KB);
    if (total && available && *total > 0) {
        const qint64 used = std::clamp(saturatingSub(*total, *available), qint64(0), *total);
        m_memoryLoad = used <= std::numeric_limits<qint64>::max() / 100
                           ? int(divideRoundHalfEven(used * 100, *total))
                           : int(roundHalfEven(double(100.0L * used / *total)));
    } else {
        noteFailure(LoadResText(Text::MemorySizeUnreadable));
    }

    // The size of the address space is fixed for the process's life; the maps that reveal it
    // are long in a GUI program, so they are read only until it is known.
    if (!m_addressSpace) {
        if (const auto maps = readWholeFile(underRoot(m_root, QStringLiteral("proc/self/maps"))))
            m_addressSpace = userAddressSpace(*maps);
    }
    const auto status = m_status.read();
    const auto limits = m_limits.read();
    const auto space = m_addressSpace;
    const auto limit = limits ? addressSpaceLimit(*limits) : std::nullopt;
    const auto mapped = status ? keyedNumber(*status, "VmSize") : std::nullopt;
    if (space && mapped) {
        m_totalVirtual = limit ? std::clamp(*limit, qint64(0), *space) : *space;
        m_availVirtual = std::max(qint64(0), saturatingSub(m_totalVirtual, saturatingMul(*mapped, KB)));
    } else {
        noteFailure(LoadResText(Text::AddressSpaceUnreadable));
    }
}

void ClassLargeMem::noteFailure(const QString& text)
{
    m_lastError += (m_lastError.isEmpty() ? QString() : QStringLiteral("\n")) + text;
}

int ClassLargeMem::MemoryLoad() const
{
    return m_memoryLoad;
}

qint64 ClassLargeMem::TotalPhys() const
{
    return divideRoundHalfEven(m_totalPhys, KB);
}

qint64 ClassLargeMem::AvailPhys() const
{
    return divideRoundHalfEven(m_availPhys, KB);
}

qint64 ClassLargeMem::TotalVirtual() const
{
    return divideRoundHalfEven(m_totalVirtual, KB);
}

qint64 ClassLargeMem::AvailVirtual() const
{
    return divideRoundHalfEven(m_availVirtual, KB);
}

} // namespace tavrin
