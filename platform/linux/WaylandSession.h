#pragma once

namespace tavrin {

/// True in a Wayland session, where an X client (through XWayland) sees neither the other
/// programs' windows nor their input. Told by the session's type, or by a Wayland display
/// being named: an empty name names none.
bool isWaylandSession();

} // namespace tavrin
