#include "platform/linux/X11Windows.h"

#include "platform/linux/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace tavrin {

namespace {

Atom atom(Display* dpy, const char* name)
{
    return XInternAtom(dpy, name, False);
}

/// A property of 32-bit items (windows, atoms), which Xlib hands back as longs.
std::vector<unsigned long> longList(Display* dpy, Window window, Atom property, Atom type)
{
    std::vector<unsigned long> items;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, window, property, 0, 1L << 16, False, type, &actualType, &format, &count,
                           &after, &data) == Success
        && data) {
        if (actualType == type && format == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        XFree(data);
    }
    return items;
}

QString utf8Property(Display* dpy, Window window, Atom property)
{
    const Atom utf8 = atom(dpy, "UTF8_STRING");
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    QString text;
    if (XGetWindowProperty(dpy, window, property, 0, 1L << 16, False, utf8, &actualType, &format, &count,
                           &after, &data) == Success
        && data) {
        if (actualType == utf8 && format == 8)
            text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(count));
        XFree(data);
    }
    return text;
}

/// WM_NAME in whatever encoding the client chose (xmessage and other Xt programs use
/// COMPOUND_TEXT and set no _NET_WM_NAME).
QString legacyName(Display* dpy, Window window)
{
    XTextProperty property{};
    if (!XGetWMName(dpy, window, &property) || !property.value)
        return {};
    QString text;
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(dpy, &property, &list, &count) >= Success && list && count > 0) {
        text = QString::fromUtf8(list[0]);
    } else if (property.encoding == XA_STRING && property.format == 8) {
        text = QString::fromLatin1(reinterpret_cast<const char*>(property.value), qsizetype(property.nitems));
    }
    if (list)
        XFreeStringList(list);
    XFree(property.value);
    return text;
}

bool exists(Display* dpy, Window window)
{
    XWindowAttributes attributes{};
    return window != None && XGetWindowAttributes(dpy, window, &attributes) != 0;
}

/// The top-level windows in the order the window manager knows them; without a window
/// manager that keeps the EWMH list, the root's children and their children (frames).
std::vector<Window> topLevelWindows(Display* dpy)
{
    const Window root = DefaultRootWindow(dpy);
    std::vector<Window> windows;
    for (unsigned long w : longList(dpy, root, atom(dpy, "_NET_CLIENT_LIST"), XA_WINDOW))
        windows.push_back(Window(w));
    if (!windows.empty())
        return windows;

    const auto children = [dpy](Window parent) {
        std::vector<Window> out;
        Window rootReturn = None;
        Window parentReturn = None;
        Window* list = nullptr;
        unsigned int count = 0;
        if (XQueryTree(dpy, parent, &rootReturn, &parentReturn, &list, &count) && list) {
            out.assign(list, list + count);
            XFree(list);
        }
        return out;
    };
    for (Window top : children(root)) {
        windows.push_back(top);
        for (Window inner : children(top))
            windows.push_back(inner);
    }
    return windows;
}

bool supportedByWindowManager(Display* dpy, Atom feature)
{
    for (unsigned long a : longList(dpy, DefaultRootWindow(dpy), atom(dpy, "_NET_SUPPORTED"), XA_ATOM)) {
        if (Atom(a) == feature)
            return true;
    }
    return false;
}

bool takesDeleteRequests(Display* dpy, Window window, Atom deleteWindow)
{
    Atom* protocols = nullptr;
    int count = 0;
    bool found = false;
    if (XGetWMProtocols(dpy, window, &protocols, &count) && protocols) {
        for (int i = 0; i < count; ++i)
            found = found || protocols[i] == deleteWindow;
        XFree(protocols);
    }
    return found;
}

} // namespace

WindowSystem::WindowId X11Windows::findWindow(const QString& title) const
{
    Display* dpy = x11::display();
    if (!dpy)
        return 0;
    for (Window w : topLevelWindows(dpy)) {
        if (windowTitle(w) == title)
            return w;
    }
    return 0;
}

WindowSystem::WindowId X11Windows::foregroundWindow() const
{
    Display* dpy = x11::display();
    if (!dpy)
        return 0;
    const Window root = DefaultRootWindow(dpy);
    const auto active = longList(dpy, root, atom(dpy, "_NET_ACTIVE_WINDOW"), XA_WINDOW);
    if (!active.empty())
        return active.front();

    // No EWMH window manager: the focus window's top-level ancestor.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(dpy, &focus, &revert);
    if (focus == None || focus == PointerRoot)
        return 0;
    for (;;) {
        Window rootReturn = None;
        Window parent = None;
        Window* list = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(dpy, focus, &rootReturn, &parent, &list, &count))
            return 0;
        if (list)
            XFree(list);
        if (parent == root || parent == None)
            return focus;
        focus = parent;
    }
}

QString X11Windows::windowTitle(WindowId window) const
{
    Display* dpy = x11::display();
    if (!dpy || window == 0)
        return {};
    const QString name = utf8Property(dpy, Window(window), atom(dpy, "_NET_WM_NAME"));
    return name.isEmpty() ? legacyName(dpy, Window(window)) : name;
}

bool X11Windows::closeWindow(WindowId window)
{
    Display* dpy = x11::display();
    if (!dpy || !exists(dpy, Window(window)))
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(window);
    event.xclient.format = 32;
    const Atom netClose = atom(dpy, "_NET_CLOSE_WINDOW");
    const Atom deleteWindow = atom(dpy, "WM_DELETE_WINDOW");
    if (supportedByWindowManager(dpy, netClose)) {
        // The window manager closes it as its own close box would, whatever the client speaks.
        event.xclient.message_type = netClose;
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = 2; // source: a tool acting for the user
        XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureNotifyMask | SubstructureRedirectMask,
                   &event);
    } else if (takesDeleteRequests(dpy, Window(window), deleteWindow)) {
        event.xclient.message_type = atom(dpy, "WM_PROTOCOLS");
        event.xclient.data.l[0] = long(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(dpy, Window(window), False, NoEventMask, &event);
    } else {
        // Nobody to ask: ending the client instead would no longer be a polite close.
        return false;
    }
    XFlush(dpy);
    return true;
}

bool X11Windows::killWindowClient(WindowId window)
{
    Display* dpy = x11::display();
    if (!dpy || !exists(dpy, Window(window)))
        return false;
    XKillClient(dpy, Window(window));
    XFlush(dpy);
    return true;
}

} // namespace tavrin
