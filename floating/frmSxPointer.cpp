// The floating window and the pointer: docking at an edge, hiding under the pointer,
// dragging, the resize grip, the menu and the double click.
#include "core/SecondTimer.h"
#include "floating/frmSx.h"
#include "platform/DesktopSession.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace tavrin {

bool frmSx::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
        // Out of the task list before the window manager maps it.
        m_session.setInTaskList(winId(), false);
        updateClock();
        if (m_options.autoHide)
            QTimer::singleShot(0, this, &frmSx::autoHideStep);
        break;
    case QEvent::Hide:
        m_pointerIn = false;
        updateClock();
        break;
    default:
        break;
    }
    return result;
}

void frmSx::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_pointerIn = true;
    tm2->stop();
    pointerOver(QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons());
    if (m_options.autoHide && isVisible())
        autoHideStep();
}

void frmSx::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_pointerIn = false;
    if (m_options.autoHide)
        autoHideStep();
}

bool frmSx::pointerInside() const
{
    return frameGeometry().contains(QCursor::pos());
}

void frmSx::autoHideStep()
{
    tm2->stop();
    if (!m_options.autoHide || !isVisible() || !canDock())
        return;
    if (!pointerInside()) {
        hideAtEdge();
        return;
    }
    lblFlash->hide();
    if (tm4->isActive())
        return;
    bringOut();
    // Inside without the window having seen it come (a grab of the window manager or of a
    // menu took the pointer): the window looks again until the pointer has left.
    if (!m_pointerIn)
        tm2->start();
}

void frmSx::hideAtEdge()
{
    // Hidden, the window lies mostly beyond its screen's edge: it keeps the screen it was on.
    QScreen* screen = (m_atEdge && m_dockScreen) ? m_dockScreen.data() : homeScreen();
    m_dockScreen = screen;
    const QRect area = screen ? screen->geometry() : screenRect();
    const QPoint to = hiddenPosition(frameGeometry(), area, m_options.edge, pixels(FloatingTwips::Strip));
    m_atEdge = true;
    if (to != pos())
        move(to);
    updateClock();
}

void frmSx::bringOut()
{
    const QRect area = m_dockScreen ? m_dockScreen->geometry() : screenRect();
    const QPoint to = shownPosition(frameGeometry(), area, m_options.edge);
    m_atEdge = false;
    lblFlash->hide();
    if (to != pos())
        move(to);
    if (m_imageStale)
        showImage();
    updateClock();
}

void frmSx::pointerOver(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    if (!m_options.hideOnPointer) {
        tm4->stop();
        return;
    }
    // Held keys or buttons keep the window, so that it can still be dragged or clicked.
    if (buttons != Qt::NoButton ||
        (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        tm4->stop();
        return;
    }
    m_hiddenArea = frameGeometry();
    hide();
    tm4->start();
}

void frmSx::tick4()
{
    if (!m_options.shown || !m_options.hideOnPointer || isVisible()) {
        tm4->stop();
        return;
    }
    if (m_hiddenArea.contains(QCursor::pos()))
        return;
    tm4->stop();
    show();
}

void frmSx::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressAt = event->globalPosition().toPoint();
    m_dragOffset = m_pressAt - pos();
}

void frmSx::mouseMoveEvent(QMouseEvent* event)
{
    pointerOver(event->modifiers(), event->buttons());
    if (!(event->buttons() & Qt::LeftButton) || !(m_pressed || m_dragging))
        return;
    const QPoint at = event->globalPosition().toPoint();
    if (m_dragging) {
        move(at - m_dragOffset);
        return;
    }
    if ((at - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_pressed = false;
    // The window manager moves the window as it moves a caption; where it cannot, the window
    // follows the pointer itself.
    QWindow* handle = windowHandle();
    m_dragging = !handle || !handle->startSystemMove();
    if (m_dragging)
        move(at - m_dragOffset);
}

void frmSx::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    m_dragging = false;
    if (event->button() != Qt::RightButton)
        return;
    m_host.popupMenu(event->globalPosition().toPoint());
    // The menu held the pointer: where it went meanwhile decides whether the window docks.
    if (m_options.autoHide)
        autoHideStep();
}

void frmSx::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_pressed = false;
    if (event->button() == Qt::LeftButton)
        m_host.toggleMainWindow();
}

void frmSx::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layout();
}

bool frmSx::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && (watched == lblTime || watched == im)) {
        m_toolTip.SetText(static_cast<QWidget*>(watched), toolTipText());
        return false;
    }
    if (watched == lblSize)
        return gripEvent(event);
    return QWidget::eventFilter(watched, event);
}

bool frmSx::gripEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false; // the grip's tooltip and paint events are no mouse events
    const auto* mouse = static_cast<QMouseEvent*>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_gripping = true;
        m_gripAt = mouse->globalPosition().toPoint();
        m_gripSize = size();
        return true;
    case QEvent::MouseMove: {
        if (!m_gripping || !(mouse->buttons() & Qt::LeftButton))
            return false;
        // The grip's corner follows the pointer; each side only while it stays above the least.
        const QPoint moved = mouse->globalPosition().toPoint() - m_gripAt;
        const QPoint offset(m_gripSize.width() + moved.x() - width(),
                            m_gripSize.height() + moved.y() - height());
        const QSize next = gripSize(size(), offset, pixels(FloatingTwips::MinimumSide));
        if (next != size())
            resize(next);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton)
            m_gripping = false;
        return false;
    default:
        return false;
    }
}

} // namespace tavrin
