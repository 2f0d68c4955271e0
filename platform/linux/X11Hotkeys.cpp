/*
 * Global hotkeys on X11. Each hotkey is a Windows virtual-key code plus Ctrl, Alt and Shift, and
 * becomes passive key grabs on the root window, one for each combination of lock-key modifier
 * bits. Key presses reaching Qt's native event filter are matched back to hotkey ids and reported
 * through pressed. registerHotkey translates the code with keysymFor and the server's keyboard
 * map, grabs every variant with checked requests, and keeps the grab in m_grabs only if none
 * failed. unregisterHotkey and ungrab release all variants. The filter is installed at the first
 * registration and removed in the destructor.
 */
#include "platform/linux/X11Hotkeys.h"

#include "core/Log.h"
#include "core/StringTable.h"
#include "platform/linux/X11Connection.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace tavrin {

namespace {

// Qt's own XCB connection; null without an application or when not on X11.
xcb_connection_t* connection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c)
{
    // The first screen's root window; a grab there catches the keys whichever of its windows has
    // the focus.
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The modifiers that matter for telling hotkeys apart; lock keys are masked away.
constexpr unsigned RelevantModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

// The keys outside the letter, digit, keypad-digit and function-key runs; any other
// virtual key has no key here.
struct KeyPair {
    int vk;
    unsigned long keysym;
};
// Virtual-key codes follow the Windows numbering. Shift, Control and Menu map to the left-hand
// keysyms here; isKeyDown checks both sides itself.
constexpr KeyPair Keys[] = {{8, XK_BackSpace},
                            {9, XK_Tab},
                            {13, XK_Return},
                            {VkShift, XK_Shift_L},
                            {VkControl, XK_Control_L},
                            {VkMenu, XK_Alt_L},
                            {19, XK_Pause},
                            {20, XK_Caps_Lock},
                            {27, XK_Escape},
                            {32, XK_space},
                            {33, XK_Prior},
                            {34, XK_Next},
                            {35, XK_End},
                            {36, XK_Home},
                            {37, XK_Left},
                            {38, XK_Up},
                            {39, XK_Right},
                            {40, XK_Down},
                            {44, XK_Print},
                            {45, XK_Insert},
                            {46, XK_Delete},
                            {106, XK_KP_Multiply},
                            {107, XK_KP_Add},
                            {109, XK_KP_Subtract},
                            {110, XK_KP_Decimal},
                            {111, XK_KP_Divide},
                            {144, XK_Num_Lock},
                            {145, XK_Scroll_Lock},
                            {186, XK_semicolon},
                            {187, XK_equal},
                            {188, XK_comma},
                            {189, XK_minus},
                            {190, XK_period},
                            {191, XK_slash},
                            {192, XK_grave},
                            {219, XK_bracketleft},
                            {220, XK_backslash},
                            {221, XK_bracketright},
                            {222, XK_apostrophe}};

} // namespace

X11Hotkeys::X11Hotkeys() = default;

X11Hotkeys::~X11Hotkeys()
{
    // The application may already be gone when this object is destroyed late, and removing the
    // filter needs it.
    if (m_filterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11Hotkeys::canRegister() const
{
    return connection() && x11::display();
}

QString X11Hotkeys::unavailableReason() const
{
    // An empty reason means hotkeys can be registered.
    if (canRegister())
        return {};
    return LoadResText(Text::HotkeysUnsupported);
}

unsigned long X11Hotkeys::keysymFor(int vk)
{
    // Letters map to lower-case keysyms: 'C' (67) gives XK_a + 2, which is XK_c.
    if (vk >= 'A' && vk <= 'Z')
        return XK_a + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return XK_0 + (vk - '0');
    // Keypad digits sit at 96..105: 100 gives XK_KP_4.
    if (vk >= 96 && vk <= 105)
        return XK_KP_0 + (vk - 96);
    // F1..F24 sit at 112..135: 113 gives XK_F2.
    if (vk >= 112 && vk <= 135)
        return XK_F1 + (vk - 112);
    for (const KeyPair& key : Keys) {
        if (key.vk == vk)
            return key.keysym;
    }
    // No keysym: registerHotkey then reports Unsupported, and isKeyDown reports false.
    return 0;
}

unsigned X11Hotkeys::modifierMaskOf(unsigned long keysym) const
{
    ::Display* dpy = x11::display();
    if (!dpy)
        return 0;
    // A keysym that is absent from the current keyboard map has no key code, and so no modifier.
    const KeyCode code = XKeysymToKeycode(dpy, keysym);
    if (!code)
        return 0;
    XModifierKeymap* map = XGetModifierMapping(dpy);
    if (!map)
        return 0;
    unsigned mask = 0;
    // The map lists max_keypermod key codes for each of the eight modifiers, from Shift, Lock and
    // Control through Mod1..Mod5. The first row holding the key wins: a NumLock code found in row
    // 4 gives mask 1 << 4, Mod2.
    for (int mod = 0; mod < 8 && !mask; ++mod) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (map->modifiermap[mod * map->max_keypermod + k] == code) {
                mask = 1u << mod;
                break;
            }
        }
    }
    // The map is freed whether or not a modifier was found.
    XFreeModifiermap(map);
    return mask;
}

QList<unsigned> X11Hotkeys::lockVariants() const
{
    // Every combination of the three lock keys' modifier bits; NumLock and ScrollLock sit on
    // whatever bit the keyboard map gives them.
    QList<unsigned> locks{XCB_MOD_MASK_LOCK};
    for (unsigned long sym : {XK_Num_Lock, XK_Scroll_Lock}) {
        const unsigned mask = modifierMaskOf(sym);
        // A lock key sharing Shift, Control or Mod1 would change what the hotkey's own modifiers
        // mean, so it is left out. A bit already in the list is not added twice.
        if (mask && !locks.contains(mask) && !(mask & RelevantModifiers))
            locks << mask;
    }
    QList<unsigned> variants;
    // n lock bits give 2^n subsets: with CapsLock and NumLock on Mod2 the variants are 0, Lock,
    // Mod2 and Lock|Mod2.
    for (unsigned bits = 0; bits < (1u << locks.size()); ++bits) {
        unsigned m = 0;
        for (int i = 0; i < locks.size(); ++i) {
            if (bits & (1u << i))
                m |= locks[i];
        }
        variants << m;
    }
    return variants;
}

GlobalHotkeys::Result X11Hotkeys::registerHotkey(int id, const HotkeyCombo& combo)
{
    // Registering an id again replaces its grab instead of adding a second one.
    unregisterHotkey(id);
    xcb_connection_t* c = connection();
    ::Display* dpy = x11::display();
    if (!c || !dpy) {
        qCWarning(lcHotkeys) << "Cannot register hotkey" << id << ": no X connection";
        return Result::Unsupported;
    }
    const unsigned long sym = keysymFor(combo.vk);
    // Looked up in the current keyboard map; a keysym that no key produces gives 0.
    const KeyCode code = sym ? XKeysymToKeycode(dpy, sym) : 0;
    if (!code) {
        qCWarning(lcHotkeys) << "Cannot register hotkey" << id << ": its key has no key code here";
        return Result::Unsupported;
    }
    // Installed once; the destructor removes it.
    if (!m_filterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
    Grab grab;
    grab.keycode = code;
    // Alt is grabbed as Mod1, the same bit that the filter compares.
    grab.modifiers = (combo.ctrl ? XCB_MOD_MASK_CONTROL : 0) | (combo.alt ? XCB_MOD_MASK_1 : 0) |
                     (combo.shift ? XCB_MOD_MASK_SHIFT : 0);
    const xcb_window_t root = rootWindow(c);
    // Checked requests: a combination another client holds answers BadAccess, which must not
    // reach Qt's error handler as an unexplained warning.
    QList<xcb_void_cookie_t> cookies;
    for (unsigned lock : lockVariants()) {
        // owner_events is 1 and both pointer and keyboard modes are asynchronous, so a matching
        // press does not freeze the keyboard.
        cookies << xcb_grab_key_checked(c, 1, root, uint16_t(grab.modifiers | lock), xcb_keycode_t(code),
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    bool taken = false;
    for (const xcb_void_cookie_t& cookie : cookies) {
        // xcb_request_check waits for each answer in turn; one failed variant marks the whole
        // hotkey as taken.
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            taken = true;
            qCWarning(lcHotkeys) << "XGrabKey for hotkey" << id << "failed: X error" << error->error_code;
            std::free(error);
        }
    }
    if (taken) {
        // Every variant is released, the successful ones included, so a half-grabbed hotkey is
        // never left behind.
        ungrab(grab);
        return Result::Taken;
    }
    // Only a hotkey whose every variant was grabbed is kept.
    m_grabs.insert(id, grab);
    return Result::Registered;
}

void X11Hotkeys::ungrab(const Grab& grab)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const xcb_window_t root = rootWindow(c);
    // Ungrabbing a variant that another client holds does not touch that client's grab.
    for (unsigned lock : lockVariants())
        xcb_ungrab_key(c, xcb_keycode_t(grab.keycode), root, uint16_t(grab.modifiers | lock));
    // Ungrab requests have no reply, so they are flushed to reach the server.
    xcb_flush(c);
}

void X11Hotkeys::unregisterHotkey(int id)
{
    const auto it = m_grabs.find(id);
    if (it == m_grabs.end())
        return;
    // Copied before erasing, because the iterator dies with the entry.
    const Grab grab = *it;
    m_grabs.erase(it);
    ungrab(grab);
}

bool X11Hotkeys::isKeyDown(int vk) const
{
    ::Display* dpy = x11::display();
    if (!dpy)
        return false;
    // XQueryKeymap fills 256 bits, one per key code: code 38 is bit 6 of byte 4.
    char keys[32] = {};
    XQueryKeymap(dpy, keys);
    const auto down = [&](unsigned long sym) {
        const KeyCode code = XKeysymToKeycode(dpy, sym);
        return code && (keys[code / 8] & (1 << (code % 8)));
    };
    switch (vk) {
    case VkShift:
        // The modifier codes accept either side's keysym, and Alt also accepts Meta_L.
        return down(XK_Shift_L) || down(XK_Shift_R);
    case VkControl:
        return down(XK_Control_L) || down(XK_Control_R);
    case VkMenu:
        return down(XK_Alt_L) || down(XK_Alt_R) || down(XK_Meta_L);
    default: {
        const unsigned long sym = keysymFor(vk);
        return sym && down(sym);
    }
    }
}

bool X11Hotkeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // With nothing grabbed, no press can be ours; only XCB events are examined.
    if (eventType != "xcb_generic_event_t" || m_grabs.isEmpty())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of response_type marks events sent by another client; masking it lets those
    // match too.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // Lock bits are dropped, so every grabbed variant matches the same entry.
    const unsigned mods = key->state & RelevantModifiers;
    for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
        if (it->keycode == key->detail && it->modifiers == mods) {
            pressed(it.key());
            // Returning true swallows the press, so Qt does not pass it on.
            return true;
        }
    }
    return false;
}

} // namespace tavrin
