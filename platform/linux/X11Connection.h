#pragma once

// Opaque here so that no X11 header leaks beyond platform/linux.
struct _XDisplay;

namespace tavrin::x11 {

/// The X display the application's windows live on, or null when the program does not run
/// on X11 (offscreen, Wayland without XWayland).
_XDisplay* display();

} // namespace tavrin::x11
