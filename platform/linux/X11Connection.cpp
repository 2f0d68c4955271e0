/*
 * Qt's Xlib display through its X11 native interface, or null off X11 or without QGuiApplication.
 */
#include "platform/linux/X11Connection.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace tavrin::x11 {

_XDisplay* display()
{
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->display() : nullptr;
}

} // namespace tavrin::x11
