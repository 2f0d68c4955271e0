/*
 * Turns the display off through DPMS on Qt's X connection, after checking that the server has the
 * extension and is DPMS-capable.
 */
#include "platform/linux/X11Monitor.h"

#include "core/StringTable.h"
#include "platform/linux/X11Connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace tavrin {

bool X11Monitor::canMonitorOff() const
{
    ::Display* dpy = x11::display();
    int event = 0;
    int error = 0;
    return dpy && DPMSQueryExtension(dpy, &event, &error) && DPMSCapable(dpy);
}

ActionResult X11Monitor::monitorOff()
{
    if (!canMonitorOff())
        return ActionResult::failure(LoadResText(Text::MonitorOffUnsupported));
    ::Display* dpy = x11::display();
    // Forcing a power level requires DPMS to be enabled.
    DPMSEnable(dpy);
    DPMSForceLevel(dpy, DPMSModeOff);
    XFlush(dpy);
    return ActionResult::success();
}

} // namespace tavrin
