#include "platform/linux/X11IdleSource.h"

#include "platform/linux/X11Connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace tavrin {

std::optional<qint64> X11IdleSource::idleMs() const
{
    ::Display* dpy = x11::display();
    int event = 0;
    int error = 0;
    if (!dpy || !XScreenSaverQueryExtension(dpy, &event, &error))
        return std::nullopt;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info)
        return std::nullopt;
    std::optional<qint64> idle;
    if (XScreenSaverQueryInfo(dpy, DefaultRootWindow(dpy), info))
        idle = qint64(info->idle);
    XFree(info);
    return idle;
}

} // namespace tavrin
