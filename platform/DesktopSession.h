#pragma once

#include <QtGui/qwindowdefs.h>

#include <functional>

namespace tavrin {

/// The user's desktop session around the program: its type, its task list and its end.
class DesktopSession {
public:
    virtual ~DesktopSession() = default;

    /// Keeps window \a window out of the desktop's task list (taskbar, pager), or puts it
    /// back.
    virtual void setInTaskList(WId window, bool shown) = 0;
    /// Starts listening for the end of the session (the machine shutting down, the user
    /// logging out); \a ending is called once. Listening may hold the shut-down back
    /// briefly, until done() is called.
    virtual void watchEnd(std::function<void()> ending) = 0;
    /// The program has saved what it must: the session may end.
    virtual void done() = 0;
    /// True in a Wayland session, where the titles of the other programs' windows cannot be
    /// seen (only those of X11 windows).
    virtual bool isWayland() const = 0;
    /// Has the desktop start the program whenever the user logs on (\a on), or no longer.
    /// Repeating the same call changes nothing. False when the desktop's list of programs to
    /// start could not be changed.
    virtual bool setStartWithSession(bool on) = 0;
};

} // namespace tavrin
