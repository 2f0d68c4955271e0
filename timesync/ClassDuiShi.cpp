#include "timesync/ClassDuiShi.h"

#include "core/Log.h"
#include "core/StringTable.h"
#include "platform/Clock.h"
#include "platform/ClockSetter.h"

#include <QPointer>
#include <QtEndian>

namespace tavrin {

namespace {

QString NoServerTime()
{
    return LoadResText(Text::ServerTimeUnavailable);
}
QString BadAddress()
{
    return LoadResText(Text::IpError);
}
QString ClockRefused()
{
    return LoadResText(Text::SetClockError);
}

constexpr int AnswerBytes = 4;
constexpr qint64 From1900To1970 = 2208988800LL;
constexpr qint64 EraSeconds = 4294967296LL;

} // namespace

ClassDuiShi::ClassDuiShi(const Clock& clock, ClockSetter& setter, TimeServerLink& link, bool interactive,
                         QObject* parent)
    : QObject(parent), m_clock(clock), m_setter(setter), m_link(link), m_interactive(interactive)
{
    m_guard.setSingleShot(true);
    connect(&m_guard, &QTimer::timeout, this, &ClassDuiShi::checkAnswerDeadline);
}

ClassDuiShi::~ClassDuiShi() = default;

void ClassDuiShi::GetLocalDateTime(const QString& host, bool setClock)
{
    if (m_waiting) {
        // The guard timer may not have run yet when the loop was busy: settle the old request first.
        checkAnswerDeadline();
        if (m_waiting && m_clock.uptimeMs() - m_waitingSince < GuardMs)
            return;
        // Answered long ago but the clock change never came back: that request is forgotten.
        finish();
    }
    m_waiting = true;
    m_answered = false;
    m_waitingSince = m_clock.uptimeMs();
    ++m_request;
    m_Error.clear();
    m_setClock = setClock;
    m_guard.start(int(GuardMs));

    const QString name = host.trimmed();
    if (name.isEmpty()) {
        fail(BadAddress(), QStringLiteral("no server address"));
        return;
    }
    // Looked up and connected in the background, so the window stays alive while the
    // resolver and the server take their time. The exchange is ours: it never calls back
    // once dropped.
    m_exchange = m_link.exchange(name, m_port, AnswerBytes, [this](const TimeServerLink::Result& result) {
        m_reply = result;
        SocketMsg();
    });
}

void ClassDuiShi::SocketMsg()
{
    if (!m_reply)
        return;
    const TimeServerLink::Result reply = std::move(*m_reply);
    m_reply.reset();
    m_exchange.reset();
    switch (reply.outcome) {
    case TimeServerLink::Outcome::Received:
        answer(reply.bytes.left(AnswerBytes));
        return;
    case TimeServerLink::Outcome::BadAddress:
        fail(BadAddress(), reply.cause);
        return;
    case TimeServerLink::Outcome::Refused:
        fail(LoadResText(Text::ServerRefused), reply.cause);
        return;
    case TimeServerLink::Outcome::Unreachable:
        fail(LoadResText(Text::ServerUnreachable), reply.cause);
        return;
    case TimeServerLink::Outcome::Broken:
        fail(NoServerTime(), reply.cause);
        return;
    }
}

ClassDuiShi::AnswerReading ClassDuiShi::readAnswer(const QByteArray& bytes, bool setClock)
{
    // A cut-off answer would read as a wrong time; it counts as no answer.
    if (bytes.size() < 4)
        return {std::nullopt, NoServerTime(), QStringLiteral("answer of %1 bytes").arg(bytes.size())};
    const std::optional<QDateTime> utc = countToUtc(qFromBigEndian<quint32>(bytes.constData()));
    if (!utc)
        return {std::nullopt, NoServerTime(), QStringLiteral("zero count")};
    // Plain TCP without authentication: a time before this program existed is a wrong or
    // forged answer, and the task sets the clock with nobody watching.
    if (setClock && *utc < earliestClock())
        return {std::nullopt, LoadResText(Text::ServerTimeBeforeBuild),
                QStringLiteral("answer before the build date")};
    return {utc, QString(), QString()};
}

void ClassDuiShi::answer(const QByteArray& bytes)
{
    const AnswerReading reading = readAnswer(bytes, m_setClock);
    if (!reading.utc) {
        fail(reading.failure, reading.cause);
        return;
    }
    const std::optional<QDateTime>& utc = reading.utc;
    m_answered = true;
    m_guard.stop();
    const QDateTime local = UtcToLocal(*utc, m_zone);
    if (!m_setClock) {
        finish();
        emit SocketRead(local, false);
        return;
    }
    const quint64 request = m_request;
    QPointer<ClassDuiShi> self(this);
    m_setter.setTime(*utc, m_interactive, [self, request, local](const ActionResult& result) {
        // The window may have closed, or a newer request taken over, while the system decided.
        if (!self || request != self->m_request || !self->m_waiting)
            return;
        if (!result.ok) {
            self->m_setClock = false;
            self->fail(result.error.isEmpty() ? ClockRefused() : ClockRefused() + u'：' + result.error,
                       QStringLiteral("clock change refused"));
            return;
        }
        self->finish();
        emit self->SocketRead(local, true);
    });
}

void ClassDuiShi::checkAnswerDeadline()
{
    if (!m_waiting || m_answered)
        return;
    const qint64 elapsed = m_clock.uptimeMs() - m_waitingSince;
    if (elapsed >= GuardMs)
        fail(LoadResText(Text::ServerSilent), QStringLiteral("no answer in time"));
    else
        m_guard.start(int(GuardMs - elapsed));
}

void ClassDuiShi::fail(const QString& text, const QString& cause)
{
    qCWarning(lcTimeSync) << "Time sync failed:" << text << "(" << cause << ")";
    m_Error = text;
    finish();
    emit SocketError();
}

void ClassDuiShi::finish()
{
    m_waiting = false;
    m_guard.stop();
    m_exchange.reset();
    m_reply.reset();
}

QDateTime ClassDuiShi::earliestClock()
{
    return QDateTime::fromSecsSinceEpoch(qint64(TAVRIN_BUILD_EPOCH), QTimeZone::utc());
}

std::optional<QDateTime> ClassDuiShi::countToUtc(quint32 count)
{
    if (count == 0)
        return std::nullopt;
    qint64 since1900 = count;
    if ((count & 0x80000000u) == 0)
        since1900 += EraSeconds;
    return QDateTime::fromSecsSinceEpoch(since1900 - From1900To1970, QTimeZone::utc());
}

QDateTime ClassDuiShi::UtcToLocal(const QDateTime& utc, const QTimeZone& zone)
{
    return zone.isValid() ? utc.toTimeZone(zone) : utc.toLocalTime();
}

QString generalDateTimeText(const QDateTime& dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy/M/d H:mm:ss"));
}

} // namespace tavrin
