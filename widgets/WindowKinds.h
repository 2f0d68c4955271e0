#pragma once

#include <Qt>

class QWidget;

namespace tavrin {

/// What the frame of a window offers; the window manager draws that and nothing more.
enum class WindowKind {
    /// The main window: minimise and close, no maximise.
    Main,
    /// A fixed dialog: close only.
    Dialog,
    /// A fixed dialog without a taskbar entry that shows even while the main window is
    /// hidden (the reminder): close only.
    ToolDialog,
    /// A title and nothing else: no close box, no system menu, no taskbar entry (the prompt).
    NoControlBox,
};

/// The window flags of \a kind; \a onTop keeps the window above the others.
Qt::WindowFlags windowKindFlags(WindowKind kind, bool onTop = false);

/// Gives \a window the frame of \a kind. Before the window first shows only: changing the
/// flags of a shown window hides it.
void setWindowKind(QWidget* window, WindowKind kind, bool onTop = false);

/// Undoes a minimise or maximise of \a window that its frame does not offer: a window
/// manager that draws every button anyway (openbox) cannot hide a prompt that way. Every
/// window gets it through the window rules.
void holdFrame(QWidget* window);

/// A window that is not modal and opens while a modal window of the program is open would
/// not answer until that one closes. Makes \a window belong to the topmost modal window, so
/// its mouse and keys work and it stays above it; when that modal window closes it belongs
/// to the next one, if any. Call before the window shows.
void keepAnswerable(QWidget* window);

} // namespace tavrin
