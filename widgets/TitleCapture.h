#pragma once

class QLineEdit;
class QWidget;

namespace tavrin {

class WindowSystem;

/// One tick of catching the title of the window in front into \a field. The asking window
/// \a own is never caught: clicking back into it keeps the title caught last.
void captureForegroundTitle(const WindowSystem& windows, const QWidget& own, QLineEdit& field);

} // namespace tavrin
