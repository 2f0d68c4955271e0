#include "probes/ClassNetSpeed2.h"

#include "core/Log.h"
#include "core/ProcFile.h"
#include "core/StringTable.h"
#include "probes/Rounding.h"
#include "probes/Saturating.h"

#include <QByteArrayView>
#include <QHash>

#include <cerrno>
#include <limits>
#include <utility>

namespace tavrin {

namespace {

struct DevLine {
    qint64 received = 0;
    qint64 sent = 0;
};

/// The "name: rx_bytes rx_packets ... tx_bytes ..." lines after the two header lines.
QList<std::pair<QString, DevLine>> parseNetDev(QByteArrayView text)
{
    QList<std::pair<QString, DevLine>> lines;
    for (const QByteArrayView line : splitLines(text)) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArrayView name = line.first(colon).trimmed();
        if (name.isEmpty() || name.contains('|'))
            continue;
        // Old kernels wrote the first number right after the colon.
        const QList<QByteArray> fields = line.sliced(colon + 1).toByteArray().simplified().split(' ');
        if (fields.size() < 9)
            continue;
        bool okReceived = false;
        bool okSent = false;
        DevLine counters{fields[0].toLongLong(&okReceived), fields[8].toLongLong(&okSent)};
        // Byte counters are never negative.
        if (okReceived && okSent && counters.received >= 0 && counters.sent >= 0)
            lines.append({QString::fromLatin1(name), counters});
    }
    return lines;
}

} // namespace

ClassNetSpeed2::ClassNetSpeed2(const Clock& clock, const QString& root)
    : m_dev(underRoot(root, QStringLiteral("proc/net/dev"))), m_clock(clock)
{
    const auto dev = m_dev.read();
    if (const int error = errno; !dev) {
        qCWarning(lcProbes) << "Cannot read" << m_dev.path() << ":" << qt_error_string(error);
        return;
    }
    m_listed = true;
    for (const auto& [name, counters] : parseNetDev(*dev)) {
        // Loopback traffic never leaves the machine.
        if (name != QLatin1String("lo"))
            m_names.append(name);
    }
    m_previous.resize(m_names.size());
}

double ClassNetSpeed2::GetSpeed(double& upload)
{
    upload = 0;
    m_lastError.clear();
    const auto dev = m_listed ? m_dev.read() : std::nullopt;
    if (!dev) {
        qCWarning(lcProbes) << "No network counters from" << m_dev.path();
        m_lastError = LoadResText(Text::NetworkCountersUnreadable);
        return 0;
    }
    QHash<QString, DevLine> now;
    for (const auto& [name, counters] : parseNetDev(*dev))
        now.insert(name, counters);

    const qint64 nowMs = m_clock.uptimeMs();
    qint64 received = 0;
    qint64 sent = 0;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        Counters& previous = m_previous[i];
        const auto it = now.constFind(m_names[i]);
        if (it == now.cend()) {
            previous = {};
            continue;
        }
        // A counter that went back was reset (interface re-created); that interval is lost.
        if (previous.valid && it->received >= previous.received && it->sent >= previous.sent) {
            received = saturatingAdd(received, it->received - previous.received);
            sent = saturatingAdd(sent, it->sent - previous.sent);
        }
        previous = {it->received, it->sent, true};
    }

    const qint64 elapsedMs = m_previousMs ? saturatingSub(nowMs, *m_previousMs) : 0;
    m_previousMs = nowMs;
    if (elapsedMs <= 0)
        return 0;
    // bytes * 1000 / ms is bytes per second; a further / 1024 is KB/s. Exact in integers while
    // the numbers fit; beyond that a double is plenty.
    const auto rate = [elapsedMs](qint64 bytes) {
        constexpr qint64 Limit = std::numeric_limits<qint64>::max() / 1024;
        if (bytes <= Limit / 1000 && elapsedMs <= Limit)
            return double(divideRoundHalfEven(bytes * 1000, elapsedMs * 1024));
        return roundHalfEven(double(bytes) * 1000.0 / (double(elapsedMs) * 1024.0));
    };
    upload = rate(sent);
    return rate(received);
}

} // namespace tavrin
