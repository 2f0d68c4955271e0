#pragma once

#include "platform/InstanceLink.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <vector>

namespace tavrin {

class Application;

/// The running instance's answers to the other programs of the session and to a second
/// start: reports the run, starts, cancels and postpones it, runs a task now. Nothing but
/// the report is done for anyone while the open-program password is on or a window of the
/// program waits for the user.
class RemoteControl final : public QObject, public ControlRequests {
    Q_OBJECT
public:
    /// \a capture routes the program's notices and questions into a list while one request
    /// runs (null: back on the screen), so that a refusal comes back to the caller. A second
    /// start made during the start-up waits for it at most \a holdLimit.
    RemoteControl(Application& program, InstanceLink& link, std::function<void(QStringList*)> capture,
                  std::chrono::milliseconds holdLimit = std::chrono::minutes(2), QObject* parent = nullptr);

    /// The start-up, and the login with it, is through: the second starts made meanwhile are
    /// carried out now, in their order; other requests were refused until now.
    void setReady();

    RunReport status() override;
    QString start(const QString& commandLine) override;
    QString cancel() override;
    QString runTaskNow(const QString& task) override;
    QString postpone(qint64 seconds) override;
    void activate(const QString& commandLine, Answer answer) override;

    /// A second start's command line, with the program's own message boxes.
    std::function<void(const QString& commandLine)> applyCommandLine;
    /// Brings the main window to the front, shown.
    std::function<void()> showMainWindow;
    /// Asks for the open-program password; true when it was given.
    std::function<bool()> askPassword;

private:
    struct Activation {
        QString commandLine;
        bool askPassword = true;
    };
    struct Held {
        quint64 id = 0;
        QString commandLine;
        Answer answer;
    };

    /// The refusal for any request but the report now, or empty.
    QString refusal() const;
    /// A window waits for the user, or a second start is being carried out.
    bool waitingForUser() const;
    /// Queues a second start; the refusal, or empty when it was taken.
    QString takeActivation(const QString& commandLine);
    void queueActivation(const Activation& activation);
    void runActivations();
    void giveUpHeld(quint64 id);
    bool passwordOn() const;
    /// Tells the link when a run starts, ends or leaves the course the last report set, at
    /// most once a second while it is active.
    void runChanged();
    /// Whether \a now is the last report with the seconds since counted on: a listener counts
    /// them itself, as a media player's position is counted, so a steady run sends nothing.
    bool followsFromSent(const RunReport& now) const;
    void sendReport();

    Application& m_program;
    InstanceLink& m_link;
    std::function<void(QStringList*)> m_capture;
    bool m_ready = false;
    std::chrono::milliseconds m_holdLimit;
    std::vector<Held> m_held;
    quint64 m_heldCount = 0;
    std::deque<Activation> m_activations;
    bool m_activating = false;
    RunReport m_sent;
    qint64 m_sentAtMs = 0; // on the program's clock, which the run's seconds follow
    QElapsedTimer m_sinceSent;
    QTimer m_pending;
};

} // namespace tavrin
