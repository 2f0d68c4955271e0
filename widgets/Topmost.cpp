#include "widgets/Topmost.h"

#include <QWidget>
#include <QWindow>

namespace tavrin {

void SetTopmost(bool on, QWidget* window)
{
    if (!window)
        return;
    window = window->window();
    window->raise();
    window->activateWindow();
    setStaysOnTop(on, window);
}

void setStaysOnTop(bool on, QWidget* window)
{
    if (!window)
        return;
    window = window->window();
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    if (flags == window->windowFlags())
        return;
    // setWindowFlags() would recreate the window, which hides it (and ends a modal loop);
    // the window handle passes the change on to the window manager in place.
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle())
        handle->setFlags(flags);
}

} // namespace tavrin
