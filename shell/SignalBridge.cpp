/*
 * Routes termination signals to the Qt event loop through a self-pipe. The constructor creates one
 * process-wide non-blocking pipe, installs the same handler for SIGTERM, SIGINT and SIGHUP, and
 * watches the read end with a QSocketNotifier. The handler only writes the signal number as one
 * byte; readSignal drains the pipe on the loop and calls the callback for the first byte only. The
 * destructor restores default handlers before closing the pipe.
 */
#include "shell/SignalBridge.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace tavrin {

namespace {

constexpr std::array<int, 3> EndSignals = {SIGTERM, SIGINT, SIGHUP};
// One pipe for the whole process, because the C handler can reach only global state. A second
// bridge finds it open and stays inactive.
int g_pipe[2] = {-1, -1};

extern "C" void onEndSignal(int number)
{
    // The handler can interrupt code that is about to read errno, so it saves and restores it.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe means a signal is already waiting to be handled.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

SignalBridge::SignalBridge(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), m_onSignal(std::move(onSignal))
{
    // O_NONBLOCK keeps the handler's write from blocking on a full pipe and lets readSignal's loop
    // stop once the pipe is empty.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int number : EndSignals)
        ::sigaction(number, &action, nullptr);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalBridge::readSignal);
}

SignalBridge::~SignalBridge()
{
    // An inactive bridge installed nothing and owns no pipe, so it must not touch the shared one.
    if (!m_notifier)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    // The defaults go back before the pipe closes, so the handler never writes to a closed
    // descriptor.
    for (int number : EndSignals)
        ::sigaction(number, &action, nullptr);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void SignalBridge::readSignal()
{
    unsigned char byte = 0;
    // Reads until the pipe is empty, so several signals that arrived together are drained in one
    // activation.
    while (::read(g_pipe[0], &byte, 1) == 1) {
        // The shut-down runs once; later signals only wait for it to finish.
        if (m_handled)
            continue;
        m_handled = true;
        if (m_onSignal)
            m_onSignal(byte);
    }
}

} // namespace tavrin
