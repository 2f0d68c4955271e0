#pragma once

class QWidget;

namespace tavrin {

/// Brings \a window to the front, gives it the keyboard focus and keeps it above the other
/// windows (\a on) or lets them cover it again (off); its position and size stay as they are.
void SetTopmost(bool on, QWidget* window);

} // namespace tavrin
