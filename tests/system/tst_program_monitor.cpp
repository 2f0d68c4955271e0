// The program monitor's reading against a real X server with a window manager and the real
// process table: what it finds must not depend on what it keeps between ticks. Run by
// program_monitor.sh, which brings up the private desktop and gives this program its DISPLAY.
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11IdleSource.h"
#include "platform/linux/X11Windows.h"
#include "probes/CpuCounters.h"
#include "probes/ProcessList.h"
#include "probes/SystemProbes.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <xcb/xcb.h>

using namespace tavrin;

namespace {

const QString ProgramName = QStringLiteral("tavrin-monitored-program");
const QString Title = QStringLiteral("tavrin 监测的窗口");

QString exeOf(qint64 pid)
{
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
}

/// Runs a command and waits for it; its standard output.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

class ProgramMonitorTest final : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_program;
    X11IdleSource m_idle;
    SystemClock m_clock;
    CpuCounters m_cpu;
    X11Windows m_windows;
    std::unique_ptr<SystemProbes> m_probes;
    std::vector<std::unique_ptr<QProcess>> m_started;

    /// One tick of the timing run: a second of the event loop, then the reading.
    bool tick(const QString& name)
    {
        QTest::qWait(1000);
        return m_probes->programPresent(name);
    }

    QProcess* start(const QString& program, const QStringList& arguments)
    {
        m_started.push_back(std::make_unique<QProcess>());
        QProcess* process = m_started.back().get();
        process->start(program, arguments);
        return process->waitForStarted(10000) ? process : nullptr;
    }

    /// The window titled \a title, once the window manager lists it, as the server tells
    /// without anything kept.
    QString clientWindow(const QString& title)
    {
        const X11Windows fresh(false);
        WindowSystem::WindowId id = 0;
        for (int i = 0; i < 200 && (id = fresh.findWindow(title)) == 0; ++i)
            QTest::qWait(100);
        return id ? QString::number(id) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(x11::display(), "no X display");
        m_program = m_dir.filePath(ProgramName);
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), m_program));
        m_probes = std::make_unique<SystemProbes>(m_idle, m_clock, m_cpu, &m_windows);
    }

    void cleanupTestCase()
    {
        for (auto& process : m_started) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

    void programStartsAndEnds()
    {
        QVERIFY(!tick(ProgramName));
        QProcess* program = start(m_program, {QStringLiteral("60")});
        QVERIFY(program);
        QVERIFY(tick(ProgramName));
        program->kill();
        QVERIFY(program->waitForFinished(5000));
        QVERIFY(!tick(ProgramName));
    }

    void launcherThatTurnsIntoTheProgram()
    {
        // sh first, the program after a line on its input: a launcher script.
        QProcess* launcher =
            start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("read line; exec \"$0\" 60"), m_program});
        QVERIFY(launcher);
        QVERIFY(!tick(ProgramName));
        launcher->write("go\n");
        QTRY_VERIFY_WITH_TIMEOUT(exeOf(launcher->processId()) == m_program, 5000);
        QVERIFY(tick(ProgramName));
        launcher->kill();
        QVERIFY(launcher->waitForFinished(5000));
        QVERIFY(!tick(ProgramName));
    }

    void longRunningProcessThatTurnsIntoTheProgram()
    {
        QProcess* shell =
            start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("read line; exec \"$0\" 60"), m_program});
        QVERIFY(shell);
        for (int i = 0; i <= ProcessTable::YoungScans; ++i)
            QVERIFY(!m_probes->programPresent(ProgramName));
        shell->write("go\n");
        QTRY_VERIFY_WITH_TIMEOUT(exeOf(shell->processId()) == m_program, 5000);
        // Checked again on a share of the ticks: within one round of them.
        int ticks = 1;
        while (!m_probes->programPresent(ProgramName) && ticks < ProcessTable::RecheckScans)
            ++ticks;
        QVERIFY2(ticks <= ProcessTable::RecheckScans, qPrintable(QString::number(ticks)));
        shell->kill();
        QVERIFY(shell->waitForFinished(5000));
    }

    void windowTitleChanges()
    {
        QProcess* client =
            start(QStringLiteral("xmessage"),
                  {QStringLiteral("-title"), QStringLiteral("某个标题"), QStringLiteral("hello")});
        QVERIFY(client);
        const QString id = clientWindow(QStringLiteral("某个标题"));
        QVERIFY(!id.isEmpty());
        QVERIFY(!tick(Title));

        // xdotool stores the name as STRING (Latin-1), so the renaming speaks ASCII.
        const QString renamed = QStringLiteral("tavrin renamed window");
        run(QStringLiteral("xdotool"), {QStringLiteral("set_window"), QStringLiteral("--name"), renamed, id});
        QVERIFY(tick(renamed));
        run(QStringLiteral("xdotool"),
            {QStringLiteral("set_window"), QStringLiteral("--name"), QStringLiteral("another title"), id});
        QVERIFY(!tick(renamed));
        QVERIFY(tick(QStringLiteral("another title")));

        // Nothing changed: no round trip to the X server on the next ticks.
        const quint64 before = m_windows.roundTrips();
        QVERIFY(tick(QStringLiteral("another title")));
        QVERIFY(!tick(renamed));
        QCOMPARE(m_windows.roundTrips(), before);

        client->kill();
        QVERIFY(client->waitForFinished(5000));
        QVERIFY(!tick(QStringLiteral("another title")));
    }

    void windowThatOpensAndAnXError()
    {
        QVERIFY(!tick(Title));
        QProcess* client =
            start(QStringLiteral("xmessage"), {QStringLiteral("-title"), Title, QStringLiteral("hello")});
        QVERIFY(client);
        QVERIFY(!clientWindow(Title).isEmpty());
        QVERIFY(tick(Title));

        // Any X error makes the next reading start from scratch, and it still finds the window.
        auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(native->connection(), 0x7fffffe, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(native->connection());
        const quint64 before = m_windows.roundTrips();
        QVERIFY(tick(Title));
        QVERIFY(m_windows.roundTrips() > before);

        client->kill();
        QVERIFY(client->waitForFinished(5000));
        QVERIFY(!tick(Title));
    }
};

QTEST_MAIN(ProgramMonitorTest)
#include "tst_program_monitor.moc"
