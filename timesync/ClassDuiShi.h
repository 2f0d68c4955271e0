#pragma once

#include "platform/TimeServerLink.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QTimer>

#include <memory>
#include <optional>

namespace tavrin {

class Clock;
class ClockSetter;

/// A Time Protocol (RFC 868) client: asks a server on TCP port 37 for its time, reports it
/// as local time and, when asked, sets the computer's clock to it. Everything runs on the
/// user-interface thread; the answer arrives through the event loop.
class ClassDuiShi final : public QObject {
    Q_OBJECT
public:
    /// How long a request that got no answer keeps the next one out.
    static constexpr qint64 GuardMs = 30000;
    static constexpr quint16 TimePort = 37;

    /// \a clock's uptime times the guard; \a link carries the requests; \a interactive lets
    /// the clock change ask the user for authorisation (the time sync window) or not (the
    /// time-sync task).
    ClassDuiShi(const Clock& clock, ClockSetter& setter, TimeServerLink& link, bool interactive,
                QObject* parent = nullptr);
    ~ClassDuiShi() override;

    /// Starts a request to \a host (a dotted IPv4 address or a host name). Within GuardMs of
    /// a request still unanswered the call is dropped without an event.
    void GetLocalDateTime(const QString& host, bool setClock);

    /// Reads the answer once the exchange with the server has ended; the link's notification
    /// calls it.
    void SocketMsg();

    /// The text of the last failure.
    const QString& Error() const { return m_Error; }

    /// True while a request has been sent and its outcome is not known.
    bool isWaiting() const { return m_waiting; }

    /// What the guard timer runs: a request unanswered for GuardMs ends in SocketError.
    void checkAnswerDeadline();

    /// The zone local times are given in; the system's zone unless a test sets another.
    void setTimeZone(const QTimeZone& zone) { m_zone = zone; }
    /// The server port; 37 unless a test runs its own server elsewhere.
    void setPort(quint16 port) { m_port = port; }

    /// The server's 32-bit count as UTC: a count with the top bit clear belongs to the era
    /// that starts 2036-02-07 06:28:16 UTC. Nothing for 0.
    static std::optional<QDateTime> countToUtc(quint32 count);
    /// What the server's answer means: its time as UTC, or why it is not taken (the failure
    /// text, and the cause for the log).
    struct AnswerReading {
        std::optional<QDateTime> utc;
        QString failure;
        QString cause;
    };
    /// Reads the first four bytes of \a bytes; \a setClock refuses a time before the build.
    static AnswerReading readAnswer(const QByteArray& bytes, bool setClock);

    /// The earliest time the clock is set to: the day the program was built. An answer before
    /// it is refused, as the system's own time service refuses one.
    static QDateTime earliestClock();
    /// \a utc as the local time of \a zone at that instant, with the zone's full offset.
    static QDateTime UtcToLocal(const QDateTime& utc, const QTimeZone& zone);

signals:
    /// A request succeeded: the server's time as local time, and whether the clock was set.
    void SocketRead(const QDateTime& local, bool setClock);
    /// A request failed; Error() says why.
    void SocketError();

private:
    void answer(const QByteArray& bytes);
    /// \a cause is for the log: the kind of failure, never the server's name.
    void fail(const QString& text, const QString& cause);
    void finish();

    const Clock& m_clock;
    ClockSetter& m_setter;
    TimeServerLink& m_link;
    bool m_interactive;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    quint16 m_port = TimePort;

    QString m_Error;
    bool m_waiting = false;
    bool m_answered = false;
    qint64 m_waitingSince = 0;
    bool m_setClock = false;
    quint64 m_request = 0;
    std::unique_ptr<TimeServerLink::Exchange> m_exchange;
    std::optional<TimeServerLink::Result> m_reply;
    QTimer m_guard;
};

/// A date and time as the system writes it in general form, e.g. "2026/2/1 4:30:00".
QString generalDateTimeText(const QDateTime& dateTime);

} // namespace tavrin
