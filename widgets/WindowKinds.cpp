/*
 * Turns a window kind into Qt window flags and keeps windows inside what those flags offer.
 * setWindowKind applies the flags and attaches a FrameHold, an event filter owned by the window
 * that undoes a minimise or maximise whose button the flags lack, after the change has settled.
 * holdFrame finds that filter by its object name, so repeated calls add no second one.
 * keepAnswerable creates the native handle and makes the active modal window its transient parent.
 * When that owner hides, it checks again and picks the next modal window.
 */
#include "widgets/WindowKinds.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace tavrin {

Qt::WindowFlags windowKindFlags(WindowKind kind, bool onTop)
{
    // CustomizeWindowHint: only the hints named here reach the window manager, never the
    // defaults Qt would add for the window's type.
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    switch (kind) {
    case WindowKind::Main:
        flags |=
            Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        break;
    case WindowKind::Dialog:
        flags |= Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    case WindowKind::ToolDialog:
        flags |= Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    case WindowKind::NoControlBox:
        flags |= Qt::Tool;
        break;
    }
    if (onTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

void setWindowKind(QWidget* window, WindowKind kind, bool onTop)
{
    // Replacing the flags recreates the native window, so this belongs before the first show.
    window->setWindowFlags(windowKindFlags(kind, onTop));
    holdFrame(window);
}

namespace {

class FrameHold final : public QObject {
public:
    explicit FrameHold(QWidget* window) : QObject(window)
    {
        // holdFrame looks for this name among the window's direct children.
        setObjectName(QStringLiteral("FrameHold"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        const Qt::WindowFlags flags = window->windowFlags();
        const Qt::WindowStates state = window->windowState();
        // A state counts only when the flags offer no button for it. Main has a minimise button,
        // so a minimised main window stays minimised, while a minimised NoControlBox prompt is
        // restored.
        const bool minimised =
            state.testFlag(Qt::WindowMinimized) && !flags.testFlag(Qt::WindowMinimizeButtonHint);
        const bool maximised = state.testAnyFlags(Qt::WindowMaximized | Qt::WindowFullScreen) &&
                               !flags.testFlag(Qt::WindowMaximizeButtonHint);
        if (minimised || maximised) {
            // After the change is through: the window manager is still busy with it now.
            QPointer<QWidget> guarded(window);
            // The timer is tied to the window's lifetime, and the guard also drops a window that
            // was destroyed or hidden meanwhile.
            QTimer::singleShot(0, window, [guarded] {
                if (guarded && guarded->isVisible())
                    guarded->setWindowState(Qt::WindowNoState);
            });
        }
        // Always false: the state change still reaches the window.
        return false;
    }
};

void belongToTopModal(const QPointer<QWidget>& window)
{
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!handle)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    // A modal window never becomes its own owner; with no other modal window the owner is cleared.
    QWindow* owner = modal && modal != window ? modal->window()->windowHandle() : nullptr;
    // Already owned correctly: nothing to set, and no second connection is made.
    if (handle->transientParent() == owner)
        return;
    handle->setTransientParent(owner);
    if (!owner)
        return;
    // The modal stack changes once the hide is through; look again after it.
    QObject::connect(
        owner, &QWindow::visibleChanged, window,
        [window](bool visible) {
            if (!visible)
                QTimer::singleShot(0, window, [window] {
                    if (window && window->isVisible())
                        belongToTopModal(window);
                });
        },
        Qt::SingleShotConnection);
}

} // namespace

void holdFrame(QWidget* window)
{
    // Direct children only, matching the filter's parent, so one filter per window.
    if (window && !window->findChild<QObject*>(QStringLiteral("FrameHold"), Qt::FindDirectChildrenOnly))
        new FrameHold(window);
}

void keepAnswerable(QWidget* window)
{
    if (!window)
        return;
    // The window manager reads the owner when the window maps, so the handle is made now.
    window->winId();
    belongToTopModal(QPointer<QWidget>(window));
}

} // namespace tavrin
