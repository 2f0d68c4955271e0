#pragma once

#include "platform/DesktopSession.h"

#include <QDBusUnixFileDescriptor>
#include <QObject>

namespace tavrin {

/// The end of the session from logind's PrepareForShutdown and from the X session
/// manager's request to save; the task list through the EWMH skip-taskbar state.
class LinuxDesktopSession final : public QObject, public DesktopSession {
    Q_OBJECT
public:
    LinuxDesktopSession();

    void setInTaskList(WId window, bool shown) override;
    void watchEnd(std::function<void()> ending) override;
    void done() override;
    bool isWayland() const override;
    /// Through the XDG autostart entry "tavrin.desktop".
    bool setStartWithSession(bool on) override;

private slots:
    void prepareForShutdown(bool starting);

private:
    void takeDelayLock();
    void end();

    std::function<void()> m_ending;
    QDBusUnixFileDescriptor m_delayLock;
    bool m_ended = false;
};

} // namespace tavrin
