#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace tavrin {

/// Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop. The handler only writes
/// a byte into a pipe; everything else happens when the loop reads it.
class SignalBridge final : public QObject {
    Q_OBJECT
public:
    /// Installs the handlers; \a onSignal runs once, on the event loop, with the signal's number.
    explicit SignalBridge(std::function<void(int)> onSignal, QObject* parent = nullptr);
    ~SignalBridge() override;
    SignalBridge(const SignalBridge&) = delete;
    SignalBridge& operator=(const SignalBridge&) = delete;

    /// False when the pipe or a handler could not be set up (the signals then keep their defaults).
    bool isActive() const { return m_notifier != nullptr; }

private:
    void readSignal();

    std::function<void(int)> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
    bool m_handled = false;
};

} // namespace tavrin
