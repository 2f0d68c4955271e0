#pragma once

#include <QObject>
#include <QtGlobal>

#include <memory>

namespace tavrin {

/// The last input in a Wayland session, kept from the compositor's idle monitor: it signals
/// when the user has been idle a second and when input resumes, so that nobody asks it every
/// second.
class CompositorIdleWatch final : public QObject {
    Q_OBJECT
public:
    /// Null when the compositor has no idle monitor that answers.
    static std::unique_ptr<CompositorIdleWatch> start();
    ~CompositorIdleWatch() override;

    qint64 idleMs() const;

private slots:
    void fired(quint32 id);

private:
    explicit CompositorIdleWatch(qint64 idleNowMs);
    bool addWatches();
    quint32 addUserActiveWatch();

    qint64 m_lastInputMs; // by a steady clock
    bool m_idle;          // past the threshold
    quint32 m_idleWatch = 0;
    quint32 m_activeWatch = 0;
};

} // namespace tavrin
