#include "platform/linux/X11IdleSource.h"

#include "core/Log.h"
#include "platform/linux/X11Connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace tavrin {

X11IdleSource::~X11IdleSource()
{
    if (m_own)
        XCloseDisplay(m_own);
}

::Display* X11IdleSource::connection() const
{
    ::Display* shared = x11::display();
    if (!shared)
        return nullptr; // not on X11: nothing to ask, whatever DISPLAY says
    if (!m_own && !m_ownFailed) {
        m_own = XOpenDisplay(DisplayString(shared));
        m_ownFailed = m_own == nullptr;
    }
    return m_own ? m_own : shared;
}

std::optional<qint64> X11IdleSource::idleMs() const
{
    ::Display* dpy = connection();
    int event = 0;
    int error = 0;
    if (!dpy || !XScreenSaverQueryExtension(dpy, &event, &error)) {
        qCWarning(lcProbes) << "No idle time: no X display or no MIT-SCREEN-SAVER extension";
        return std::nullopt;
    }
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
