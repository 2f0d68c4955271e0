/*
 * Finds, reads, closes and kills top-level windows on the X display. When titles are kept,
 * X11Windows asks Titles first. Titles is a cache on a second XCB connection that follows the
 * window manager's client list, the active window and each client's title through property and
 * destroy events, which are read only when a query comes. Whenever Titles has no answer, the
 * methods fall back to direct Xlib requests on Qt's display, walking the window tree or following
 * the input focus. Closing asks the window manager or the client to close the window; killing ends
 * the client's connection.
 */
#include "platform/linux/X11Windows.h"

#include "core/Log.h"
#include "platform/linux/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>
#include <xcb/xcb.h>

namespace tavrin {

namespace {

// only_if_exists is False, so the server creates a missing atom instead of answering None.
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
    // Asks for up to 65536 items in one request; anything beyond that is left unread.
    if (XGetWindowProperty(dpy, window, property, 0, 1L << 16, False, type, &actualType, &format, &count,
                           &after, &data) == Success &&
        data) {
        // A property of another type or format yields an empty list, and its data is still freed.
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
                           &after, &data) == Success &&
        data) {
        // Only a UTF8_STRING made of 8-bit units is accepted; count is then its length in bytes.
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
    // The conversion returns Success or a positive count of characters it could not convert, and
    // both keep the text. A negative error falls back to raw Latin-1 for a STRING property.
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
    // XGetWindowAttributes returns 0 for an identifier the server no longer knows.
    return window != None && XGetWindowAttributes(dpy, window, &attributes) != 0;
}

/// The top-level windows in the order the window manager knows them; without a window
/// manager that keeps the EWMH list, the root's children and their children (frames).
std::vector<Window> topLevelWindows(Display* dpy)
{
    const Window root = DefaultRootWindow(dpy);
    std::vector<Window> windows;
    // _NET_CLIENT_LIST holds the managed clients; an empty or missing list sends the search to the
    // window tree.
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
    // Two levels, because a reparenting window manager places each client inside a frame that is
    // the root's child.
    for (Window top : children(root)) {
        windows.push_back(top);
        for (Window inner : children(top))
            windows.push_back(inner);
    }
    return windows;
}

bool supportedByWindowManager(Display* dpy, Atom feature)
{
    // _NET_SUPPORTED on the root names each EWMH feature the window manager handles.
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
        // True when WM_DELETE_WINDOW is among the client's WM_PROTOCOLS.
        for (int i = 0; i < count; ++i)
            found = found || protocols[i] == deleteWindow;
        XFree(protocols);
    }
    return found;
}

/// A reply of the X server, freed with it.
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// XCB replies are allocated for the caller to free; a null reply stays null, and the deleter is
// not called on it.
template <typename Reply> ReplyPtr<Reply> owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// Qt's XCB connection, used here only to tell whether the program runs on X11.
xcb_connection_t* connection()
{
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
}

} // namespace

/// The titles are kept from property-change events on a connection of our own, read when a
/// query comes: the events never wait behind Qt's event handling (on Qt's connection a new
/// window was sometimes not told of before the next query), and between queries they wake
/// nothing. Nobody asking for a few seconds closes the connection.
class X11Windows::Titles final : public QAbstractNativeEventFilter {
public:
    // m_dpy only supplies the display name and Xlib text conversion; the cache talks over its own
    // connection. The single-shot timer is restarted by each query, so IdleAfter without a query
    // closes the connection.
    explicit Titles(Display* dpy) : m_dpy(dpy)
    {
        m_idle.setSingleShot(true);
        m_idle.setInterval(IdleAfter);
        m_idle.callOnTimeout([this] { disconnect(); });
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~Titles() override
    {
        // The application may already be gone when the cache is destroyed.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        disconnect();
    }

    Titles(const Titles&) = delete;
    Titles& operator=(const Titles&) = delete;

    /// The first client window titled \a title, 0 when none; nothing when the window manager
    /// keeps no client list or the server cannot be reached (then the caller walks the
    /// window tree).
    std::optional<WindowSystem::WindowId> find(const QString& title)
    {
        // use() first takes in the pending events, so the dirty flags reflect every change up to
        // now.
        if (!use())
            return std::nullopt;
        if (!m_valid) {
            // Once at the start and after an X error: everything is read again.
            m_valid = true;
            m_listDirty = true;
            for (auto& [window, state] : m_state)
                state.dirty = true;
        }
        if (m_listDirty)
            readList();
        // An empty client list means there is no EWMH window manager; nullopt tells the caller to
        // walk the tree.
        if (!m_ewmh)
            return std::nullopt;
        readDirtyTitles();
        // m_order keeps the window manager's order, so when two windows share a title the earlier
        // client wins.
        for (xcb_window_t window : m_order) {
            if (m_state[window].title == title)
                return window;
        }
        // A real miss: zero keeps the caller from walking the tree as well.
        return WindowSystem::WindowId(0);
    }

    /// The active window, kept from the root window's property changes; nothing when the
    /// window manager does not say.
    std::optional<xcb_window_t> active()
    {
        if (!use())
            return std::nullopt;
        // Read again only after the root's _NET_ACTIVE_WINDOW changed, after a reconnect, or after
        // an X error.
        if (m_activeDirty || !m_valid) {
            m_activeDirty = false;
            const auto cookie = xcb_get_property(m_c, 0, m_root, m_activeWindow, XCB_ATOM_WINDOW, 0, 1);
            auto reply = owned(xcb_get_property_reply(m_c, cookie, nullptr));
            ++m_roundTrips;
            m_active.reset();
            // The value length is in bytes, and four bytes are one window id. A property that is
            // absent or of another type leaves nothing, so the caller falls back to the input
            // focus. No reply at all keeps the flag set, so the next call asks again.
            if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32 &&
                xcb_get_property_value_length(reply.get()) >= 4)
                m_active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
            else if (!reply)
                m_activeDirty = true;
        }
        return m_active;
    }

    /// The kept title of \a window, read now if it changed; nothing when the window is not
    /// one of the clients listened to.
    std::optional<QString> title(xcb_window_t window)
    {
        // Answers only from an error-free cache whose list is fresh and only for a listed client;
        // otherwise the caller reads the properties itself.
        if (!use() || !m_valid || m_listDirty || !m_state.contains(window))
            return std::nullopt;
        readDirtyTitles();
        return m_state[window].title;
    }

    // Counts the waits for the server on this connection; requests sent in a batch count once.
    quint64 roundTrips() const { return m_roundTrips; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        // An error on Qt's connection too: a window may have gone between two requests.
        if (eventType == "xcb_generic_event_t" &&
            (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) == 0)
            m_valid = false;
        // Never consumes the event, so Qt still handles the error as before.
        return false;
    }

private:
    static constexpr std::chrono::seconds IdleAfter{5};

    // dirty means the title must be read again before it is used; a new entry starts dirty.
    struct State {
        QString title;
        bool dirty = true;
    };

    /// Connects when needed and takes in the events that came since the last query.
    bool use()
    {
        // Every query restarts the idle countdown.
        m_idle.start();
        // A broken connection is dropped, together with everything learnt on it, and then made
        // again.
        if (m_c && xcb_connection_has_error(m_c))
            disconnect();
        if (!m_c && !connect())
            return false;
        // Non-blocking: only events that have already arrived are taken, and they set flags for
        // the caller to act on.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            take(event);
            std::free(event);
        }
        return true;
    }

    bool connect()
    {
        // Uses the same display as Qt's when it is known, else the DISPLAY environment.
        // xcb_connect reports failure through an errored connection, not null, which is why the
        // connection is checked and then disconnected.
        m_c = xcb_connect(m_dpy ? DisplayString(m_dpy) : nullptr, nullptr);
        if (xcb_connection_has_error(m_c)) {
            disconnect();
            return false;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const char* names[] = {"_NET_CLIENT_LIST", "_NET_ACTIVE_WINDOW", "_NET_WM_NAME", "UTF8_STRING"};
        xcb_intern_atom_cookie_t cookies[4];
        // All four intern requests go out before any reply is awaited, so the lookups cost one
        // round trip.
        for (int i = 0; i < 4; ++i)
            cookies[i] = xcb_intern_atom(m_c, 0, uint16_t(std::strlen(names[i])), names[i]);
        xcb_atom_t* atoms[] = {&m_clientList, &m_activeWindow, &m_netWmName, &m_utf8};
        for (int i = 0; i < 4; ++i) {
            // A failed lookup leaves that atom at XCB_NONE.
            if (auto reply = owned(xcb_intern_atom_reply(m_c, cookies[i], nullptr)))
                *atoms[i] = reply->atom;
        }
        ++m_roundTrips;
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // Property changes on the root report a new client list or a new active window.
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        // Nothing seen before counts: the next query reads the list, the titles and the active
        // window afresh.
        m_valid = false;
        m_listDirty = true;
        m_activeDirty = true;
        return true;
    }

    void disconnect()
    {
        // Stopping the timer keeps an explicit disconnect from being followed by another.
        m_idle.stop();
        if (m_c)
            xcb_disconnect(m_c);
        m_c = nullptr;
        // Event selections belong to the connection, so the kept titles could no longer be kept
        // current.
        m_state.clear();
        m_order.clear();
        m_valid = false;
    }

    void take(const xcb_generic_event_t* event)
    {
        // Bit 0x80 only says that a client sent the event; kind 0 is an error.
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == 0) {
            m_valid = false;
            return;
        }
        if (kind == XCB_DESTROY_NOTIFY) {
            // The server hands a gone client's identifiers to the next client: a window that
            // opens later may bear the same one, and must not inherit this one's title.
            const auto* gone = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            // Only a window we kept counts, and then the client list is read again.
            if (m_state.erase(gone->window))
                m_listDirty = true;
            return;
        }
        if (kind != XCB_PROPERTY_NOTIFY)
            return;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->window == m_root) {
            if (change->atom == m_clientList)
                m_listDirty = true;
            else if (change->atom == m_activeWindow)
                m_activeDirty = true;
            return;
        }
        const auto it = m_state.find(change->window);
        // Either title property marks a listened-to window's title for reading; changes on unknown
        // windows are ignored.
        if (it != m_state.end() && (change->atom == m_netWmName || change->atom == XCB_ATOM_WM_NAME))
            it->second.dirty = true;
    }

    void readList()
    {
        m_listDirty = false;
        // Up to 65536 window ids; the value length is given in bytes, four per id.
        const auto cookie = xcb_get_property(m_c, 0, m_root, m_clientList, XCB_ATOM_WINDOW, 0, 1 << 16);
        auto reply = owned(xcb_get_property_reply(m_c, cookie, nullptr));
        ++m_roundTrips;
        std::vector<xcb_window_t> windows;
        if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32) {
            const auto* values = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
            windows.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
        }
        // No reply means an error, so the next query starts from scratch.
        if (!reply)
            m_valid = false;
        m_ewmh = !windows.empty();

        // A sorted copy serves the binary search, while the unsorted list keeps the window
        // manager's order for find.
        std::vector<xcb_window_t> sorted = windows;
        std::sort(sorted.begin(), sorted.end());
        // Checked and then dropped: a window that went meanwhile is not worth a log line.
        const auto listen = [this](xcb_window_t window, uint32_t mask) {
            // Because the request is checked, a BadWindow comes back as a reply to discard instead
            // of as an event in the queue.
            xcb_discard_reply(
                m_c, xcb_change_window_attributes_checked(m_c, window, XCB_CW_EVENT_MASK, &mask).sequence);
        };
        // Windows that left the list: listen no more.
        for (auto it = m_state.begin(); it != m_state.end();) {
            if (std::binary_search(sorted.begin(), sorted.end(), it->first)) {
                ++it;
            } else {
                // Mask 0 stops this connection's property and destroy events from that window.
                listen(it->first, 0);
                it = m_state.erase(it);
            }
        }
        // New windows: listen before the title is read, so that no change falls in between.
        for (xcb_window_t window : sorted) {
            // try_emplace adds a dirty entry only for unseen windows. StructureNotify brings the
            // DestroyNotify that take() handles.
            if (m_state.try_emplace(window).second)
                listen(window, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        }
        m_order = std::move(windows);
    }

    void readDirtyTitles()
    {
        struct Asked {
            State* state;
            xcb_get_property_cookie_t net;
            xcb_get_property_cookie_t legacy;
        };
        std::vector<Asked> asked;
        for (auto& [window, s] : m_state) {
            if (!s.dirty)
                continue;
            // Cleared before asking, so a change arriving after the request marks the title dirty
            // again.
            s.dirty = false;
            // Both title properties of every dirty window are requested before any reply is read.
            asked.push_back(
                {&s, xcb_get_property(m_c, 0, window, m_netWmName, m_utf8, 0, 1 << 16),
                 xcb_get_property(m_c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16)});
        }
        if (asked.empty())
            return;
        // All the replies follow one wait, counted as one round trip.
        ++m_roundTrips;
        for (const Asked& a : asked) {
            xcb_generic_error_t* error = nullptr;
            auto net = owned(xcb_get_property_reply(m_c, a.net, &error));
            xcb_generic_error_t* legacyError = nullptr;
            auto legacy = owned(xcb_get_property_reply(m_c, a.legacy, &legacyError));
            // A window gone between listing and asking answers with an error, and then the whole
            // cache is read again on the next find.
            if (error || legacyError)
                m_valid = false;
            std::free(error);
            std::free(legacyError);
            QString title;
            // _NET_WM_NAME in UTF-8 wins; an empty one falls back to WM_NAME of any type.
            if (net && net->type == m_utf8 && net->format == 8)
                title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(net.get())),
                                          xcb_get_property_value_length(net.get()));
            // Type XCB_NONE means the property is absent.
            if (title.isEmpty() && legacy && legacy->format == 8 && legacy->type != XCB_NONE)
                title = legacyText(legacy.get());
            a.state->title = title;
        }
    }

    /// WM_NAME in whatever encoding the client chose (Xt programs use COMPOUND_TEXT).
    QString legacyText(xcb_get_property_reply_t* reply) const
    {
        const auto* value = static_cast<unsigned char*>(xcb_get_property_value(reply));
        const int length = xcb_get_property_value_length(reply);
        // A WM_NAME stored as UTF8_STRING needs no conversion.
        if (reply->type == m_utf8)
            return QString::fromUtf8(reinterpret_cast<const char*>(value), length);
        if (m_dpy) {
            XTextProperty property{};
            property.value = const_cast<unsigned char*>(value);
            property.encoding = reply->type;
            property.format = 8;
            property.nitems = unsigned(length);
            char** list = nullptr;
            int count = 0;
            QString text;
            // Xlib converts the stated encoding to UTF-8; a positive return, a count of
            // unconvertible characters, still yields text.
            if (Xutf8TextPropertyToTextList(m_dpy, &property, &list, &count) >= Success && list && count > 0)
                text = QString::fromUtf8(list[0]);
            if (list)
                XFreeStringList(list);
            if (!text.isEmpty())
                return text;
        }
        // Plain STRING is read as Latin-1; any other type that could not be converted gives an
        // empty title.
        return reply->type == XCB_ATOM_STRING
                   ? QString::fromLatin1(reinterpret_cast<const char*>(value), length)
                   : QString();
    }

    Display* m_dpy;
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_clientList = XCB_NONE;
    xcb_atom_t m_activeWindow = XCB_NONE;
    xcb_atom_t m_netWmName = XCB_NONE;
    xcb_atom_t m_utf8 = XCB_NONE;

    // m_valid false means an error or a reconnect left the kept state in doubt; m_ewmh records
    // whether the last client list held any window.
    bool m_valid = false;
    bool m_listDirty = true;
    bool m_activeDirty = true;
    bool m_ewmh = false;
    // m_order holds the client list as the window manager gave it, and m_state has one entry for
    // each listed window being listened to.
    std::vector<xcb_window_t> m_order;
    std::unordered_map<xcb_window_t, State> m_state;
    std::optional<xcb_window_t> m_active;
    QTimer m_idle;
    quint64 m_roundTrips = 0;
};

X11Windows::X11Windows(bool keepTitles) : m_keepTitles(keepTitles) {}

X11Windows::~X11Windows() = default;

// Titles exists only while titles are wanted and Qt runs on X11; off X11 the cache is dropped, its
// connection included.
X11Windows::Titles* X11Windows::titles() const
{
    xcb_connection_t* c = m_keepTitles ? connection() : nullptr;
    if (!c) {
        m_titles.reset();
        return nullptr;
    }
    if (!m_titles)
        m_titles = std::make_unique<Titles>(x11::display());
    return m_titles.get();
}

quint64 X11Windows::roundTrips() const
{
    // Zero while no cache exists.
    return m_titles ? m_titles->roundTrips() : 0;
}

WindowSystem::WindowId X11Windows::findWindow(const QString& title) const
{
    if (Titles* kept = titles()) {
        // nullopt falls through to the tree walk; a found window or 0 is final.
        if (const auto found = kept->find(title))
            return *found;
    }
    Display* dpy = x11::display();
    if (!dpy)
        return 0;
    // Fallback: the title of each top-level window and frame is read directly, one request at a
    // time.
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
    if (Titles* kept = titles()) {
        // An active window named by the window manager wins; nothing falls back to the input
        // focus.
        if (const auto active = kept->active())
            return *active;
    }

    // No EWMH window manager: the focus window's top-level ancestor.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(dpy, &focus, &revert);
    // PointerRoot means the focus follows the pointer, so no window holds it.
    if (focus == None || focus == PointerRoot)
        return 0;
    for (;;) {
        Window rootReturn = None;
        Window parent = None;
        Window* list = nullptr;
        unsigned int count = 0;
        // A window that went away in the meantime makes the query fail, and there is no answer.
        if (!XQueryTree(dpy, focus, &rootReturn, &parent, &list, &count))
            return 0;
        if (list)
            XFree(list);
        // The root's child is the top-level window, a frame under a reparenting window manager.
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
    if (Titles* kept = titles()) {
        // The kept title is used only for listed clients; any other window is read directly.
        if (auto title = kept->title(xcb_window_t(window)))
            return *title;
    }
    const QString name = utf8Property(dpy, Window(window), atom(dpy, "_NET_WM_NAME"));
    // _NET_WM_NAME first, then WM_NAME in its own encoding.
    return name.isEmpty() ? legacyName(dpy, Window(window)) : name;
}

bool X11Windows::closeWindow(WindowId window)
{
    Display* dpy = x11::display();
    // Checked first, so a stale id is refused instead of being sent a message.
    if (!dpy || !exists(dpy, Window(window)))
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(window);
    event.xclient.format = 32;
    const Atom netClose = atom(dpy, "_NET_CLOSE_WINDOW");
    const Atom deleteWindow = atom(dpy, "WM_DELETE_WINDOW");
    // The window manager is preferred whenever it lists _NET_CLOSE_WINDOW as supported.
    if (supportedByWindowManager(dpy, netClose)) {
        // The window manager closes it as its own close box would, whatever the client speaks.
        event.xclient.message_type = netClose;
        // data.l[0] is the timestamp; CurrentTime means the server's present time.
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = 2; // source: a tool acting for the user
        // EWMH requests go to the root with both substructure masks so that the window manager
        // receives them.
        XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureNotifyMask | SubstructureRedirectMask,
                   &event);
    } else if (takesDeleteRequests(dpy, Window(window), deleteWindow)) {
        // WM_DELETE_WINDOW goes to the client itself as a WM_PROTOCOLS message, with the protocol
        // atom first and the timestamp second.
        event.xclient.message_type = atom(dpy, "WM_PROTOCOLS");
        event.xclient.data.l[0] = long(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(dpy, Window(window), False, NoEventMask, &event);
    } else {
        // Nobody to ask: ending the client instead would no longer be a polite close.
        qCWarning(lcWindows) << "Cannot close window" << window
                             << "politely: no _NET_CLOSE_WINDOW, no WM_DELETE_WINDOW";
        return false;
    }
    // Nothing here waits for a reply, so the queued message is flushed.
    XFlush(dpy);
    return true;
}

bool X11Windows::killWindowClient(WindowId window)
{
    Display* dpy = x11::display();
    if (!dpy || !exists(dpy, Window(window)))
        return false;
    // Ends the connection of the client that created the window, and with it every resource that
    // client holds.
    XKillClient(dpy, Window(window));
    XFlush(dpy);
    return true;
}

} // namespace tavrin
