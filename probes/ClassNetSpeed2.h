#pragma once

#include "core/ProcFile.h"
#include "platform/Clock.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

/// Network throughput of the machine's interfaces (loopback excluded). One instance serves
/// every caller: each reading is the average since the previous reading by anyone.
class ClassNetSpeed2 final {
public:
    /// Lists the interfaces now; one that appears later is not counted. Reads below \a root
    /// ("/" on a real machine) and takes the time between readings from \a clock, which must
    /// outlive the instance.
    explicit ClassNetSpeed2(const Clock& clock, const QString& root = QStringLiteral("/"));

    ClassNetSpeed2(const ClassNetSpeed2&) = delete;
    ClassNetSpeed2& operator=(const ClassNetSpeed2&) = delete;

    /// The download rate in KB/s, with the upload rate in \a upload, both whole numbers
    /// (a half to the even neighbour), averaged since the previous reading. The first
    /// reading only takes a sample and gives 0 for both.
    double GetSpeed(double& upload);

    /// The interfaces counted, as listed at creation.
    const QStringList& interfaceNames() const { return m_names; }
    /// Why the last reading gave 0 for want of data; empty when it read the counters.
    QString lastError() const { return m_lastError; }

private:
    struct Counters {
        qint64 received = 0;
        qint64 sent = 0;
        bool valid = false;
    };

    KeptFile m_dev;
    const Clock& m_clock;
    bool m_listed = false;
    QStringList m_names;
    QList<Counters> m_previous;
    std::optional<qint64> m_previousMs;
    QString m_lastError;
};

} // namespace tavrin
