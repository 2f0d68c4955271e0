/*
 * True when the session type is wayland, or when WAYLAND_DISPLAY is non-empty.
 */
#include "platform/linux/WaylandSession.h"

#include <QString>

namespace tavrin {

bool isWaylandSession()
{
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace tavrin
