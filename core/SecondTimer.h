#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace tavrin {

/// A once-a-second timer whose ticks fall just after each boundary of a clock's second, so
/// that no second of that clock is skipped or seen twice even when the event loop is late.
/// The phase function tells how many milliseconds of the current second have passed.
class SecondTimer final : public QObject {
    Q_OBJECT
public:
    explicit SecondTimer(std::function<qint64()> msIntoSecond, QObject* parent = nullptr);

    void start();
    void stop();
    bool isActive() const { return m_active; }

signals:
    void timeout();

private:
    void arm(bool afterTick);

    std::function<qint64()> m_msIntoSecond;
    QTimer m_timer;
    bool m_active = false;
};

} // namespace tavrin
