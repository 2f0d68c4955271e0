#pragma once

class QWidget;

namespace tavrin {

/// Brings \a window to the front, gives it the keyboard focus and keeps it above the other
/// windows (\a on) or lets them cover it again (off); its position and size stay as they are.
void SetTopmost(bool on, QWidget* window);

/// Keeps \a window above the other windows (\a on) or lets them cover it again, without
/// bringing it to the front or giving it the focus.
void setStaysOnTop(bool on, QWidget* window);

} // namespace tavrin
