#pragma once

#include "platform/ProcessControl.h"
#include "platform/Windows.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace tavrin {

/// A desktop of made-up windows. Close and kill requests are recorded as "Close <title>" and
/// "Kill <title>" in the log it is given, so tests can check their order among other actions.
class FakeWindowSystem final : public WindowSystem {
public:
    struct Window {
        WindowId id = 0;
        QString title;
    };

    explicit FakeWindowSystem(QStringList& log) : m_log(log) {}

    WindowId findWindow(const QString& title) const override
    {
        for (const Window& w : windows) {
            if (w.title == title)
                return w.id;
        }
        return 0;
    }
    WindowId foregroundWindow() const override { return foreground; }
    QString windowTitle(WindowId window) const override
    {
        for (const Window& w : windows) {
            if (w.id == window)
                return w.title;
        }
        return {};
    }
    bool closeWindow(WindowId window) override { return record(QStringLiteral("Close "), window); }
    bool killWindowClient(WindowId window) override { return record(QStringLiteral("Kill "), window); }

    QList<Window> windows;
    WindowId foreground = 0;

private:
    bool record(const QString& action, WindowId window)
    {
        for (const Window& w : windows) {
            if (w.id == window) {
                m_log << action + w.title;
                return true;
            }
        }
        m_log << action + QString::number(window);
        return false;
    }

    QStringList& m_log;
};

/// Records "Terminate <pid>" for each process it is asked to end; the ones in \a gone
/// answer as a process that has already ended.
class FakeProcessControl final : public ProcessControl {
public:
    explicit FakeProcessControl(QStringList& log) : m_log(log) {}

    bool terminate(qint64 processId, quint64 startTime = 0) override
    {
        m_log << QStringLiteral("Terminate %1").arg(processId);
        startTimes << startTime;
        return !gone.contains(processId);
    }
    qint64 ownPid() const override { return pid; }
    quint32 ownUid() const override { return uid; }

    QSet<qint64> gone;
    /// The start times the terminations were given, in order.
    QList<quint64> startTimes;
    qint64 pid = 4242;
    quint32 uid = 1000;

private:
    QStringList& m_log;
};

} // namespace tavrin
