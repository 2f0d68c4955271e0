/*
 * Docks the main window at a screen edge while auto-hide is on. An event filter on the window
 * turns Enter and Leave into step() calls, and each step asks dockedPosition for a place, either
 * slid off the edge with a sliver left or back at the edge. A single-shot timer repeats step()
 * while the pointer is over the window but no Enter has been seen. Show and state changes schedule
 * a step for the next turn of the event loop. apply() starts docking or undoes it when the option
 * changes.
 */
#include "shell/MainWindowDock.h"

#include "core/Log.h"
#include "core/Options.h"
#include "core/StringTable.h"
#include "floating/FloatingGeometry.h"
#include "platform/DesktopSession.h"
#include "shell/MainWindowMotion.h"
#include "widgets/Topmost.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace tavrin {

namespace {

// How soon the pointer is looked at again while it is over the window unseen.
constexpr int PointerLookMs = 100;

QRect areaOf(const QScreen* screen)
{
    // A window off every screen gets a 1024 by 768 area at the origin instead of a null screen.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

MainWindowDock::MainWindowDock(QWidget& window, const Options& options, DesktopSession& session)
    : m_window(window), m_options(options), m_session(session)
{
    m_look = new QTimer(this);
    m_look->setSingleShot(true);
    m_look->setInterval(PointerLookMs);
    connect(m_look, &QTimer::timeout, this, &MainWindowDock::step);
    m_window.installEventFilter(this);
}

MainWindowDock::~MainWindowDock()
{
    m_window.removeEventFilter(this);
}

bool MainWindowDock::canDock() const
{
    return !m_session.isWayland();
}

QString MainWindowDock::unavailableReason() const
{
    return canDock() ? QString() : LoadResText(Text::MainDockingUnavailable);
}

void MainWindowDock::apply()
{
    // The Wayland case is logged once per run, however often the options are applied.
    if (m_options.flag(OptAutoHideMain) && !canDock() && !m_toldWayland) {
        m_toldWayland = true;
        qCWarning(lcShell) << "A Wayland session lets no window place itself: the main window does not dock";
    }
    if (m_options.flag(OptAutoHideMain) && canDock()) {
        m_active = true;
        setStaysOnTop(true, &m_window);
        // At its edge at once, wherever it was.
        step();
        return;
    }
    // Docking was never on, so the window is left where the user put it.
    if (!m_active)
        return;
    stop();
    setStaysOnTop(false, &m_window);
    // Undocking brings a window that was partly off its edge wholly back onto its screen.
    const QPoint to = pulledOnScreen(m_window.frameGeometry(), areaOf(screen()));
    m_atEdge = false;
    m_dockScreen = nullptr;
    if (to != m_window.pos())
        m_window.move(to);
}

void MainWindowDock::stop()
{
    m_active = false;
    m_look->stop();
}

QScreen* MainWindowDock::screen() const
{
    // Docked, the window lies mostly beyond its screen's edge: it keeps the screen it was on.
    if (m_atEdge && m_dockScreen)
        return m_dockScreen.data();
    // Undocked, the screen under the frame's centre wins; it is null when the centre lies between
    // or beyond screens, hence the fallbacks.
    if (QScreen* s = QGuiApplication::screenAt(m_window.frameGeometry().center()))
        return s;
    if (QScreen* s = m_window.screen())
        return s;
    return QGuiApplication::primaryScreen();
}

bool MainWindowDock::pointerInside() const
{
    return m_window.frameGeometry().contains(QCursor::pos());
}

bool MainWindowDock::popupOpen() const
{
    const QWidget* popup = QApplication::activePopupWidget();
    const QWidget* owner = popup ? popup->parentWidget() : nullptr;
    // A popup counts only when its parent belongs to this window; one that some other window
    // opened does not keep this window out.
    return owner && owner->window() == &m_window;
}

void MainWindowDock::step()
{
    // Any pending look is cancelled; it is started again below only while still needed.
    m_look->stop();
    if (!m_active || !m_window.isVisible())
        return;
    const int edge = m_options.OptionChoices[ChoiceAutoHideEdge];
    const bool leftAlone =
        m_window.windowState().testAnyFlags(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    const bool inside = pointerInside() || popupOpen();
    QScreen* screen = this->screen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // The sliver is 50 twips in pixels of the screen's vertical DPI: at 96 DPI that is 50 × 96 /
    // 1440, about 3 pixels.
    const auto to = dockedPosition(m_window.frameGeometry(), areaOf(screen), edge,
                                   twipsToPixels(MainWindowTwips::Sliver, dpi), inside, leftAlone);
    // A minimised, maximised or full-screen window, or an edge choice outside 0 to 3, keeps the
    // screen and edge state it had.
    if (leftAlone || edge < EdgeTop || edge > EdgeRight)
        return;
    m_dockScreen = screen;
    // Counted as at the edge whenever the pointer is outside, even when the window needed no move
    // because it already lay there.
    m_atEdge = !inside;
    if (to)
        m_window.move(*to);
    // Over the window without the window having seen it come (a grab of the window manager,
    // the frame, a drop-down): look again until the pointer has left.
    if (inside && !m_pointerIn)
        m_look->start();
}

bool MainWindowDock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        m_pointerIn = true;
        step();
        break;
    case QEvent::Leave:
        m_pointerIn = false;
        step();
        break;
    case QEvent::Show:
    case QEvent::WindowStateChange:
        // Once the window manager has the window where the change puts it.
        if (m_active)
            QTimer::singleShot(0, this, &MainWindowDock::step);
        break;
    case QEvent::Hide:
        // A hidden window cannot have the pointer over it, so the next Enter is needed before it
        // counts as inside again.
        m_pointerIn = false;
        m_look->stop();
        break;
    default:
        break;
    }
    // Events are only watched, never consumed, so the window still handles each of them itself.
    return false;
}

} // namespace tavrin
