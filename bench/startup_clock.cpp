// Start-up and memory of one program run, for process_bench.sh: forks and runs the command,
// waits on the X server's own events until a window of that process is viewable, then
// prints the milliseconds from the fork to the map event that made it so, the resident
// memory in KB two seconds later and the milliseconds from the fork to the first drawing
// into that window (its first paint, from the DAMAGE extension's events; 0 if none came
// within 5 s), and ends the process it started.
// Usage: bench_startup_clock [--settle SECONDS] COMMAND [ARG...]
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr),
        std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool ownedBy(xcb_connection_t* c, xcb_window_t window, xcb_atom_t pidAtom, pid_t pid)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        std::free);
    return reply && xcb_get_property_value_length(reply.get()) == 4 &&
           *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) == uint32_t(pid);
}

// A viewable window of the process among the children of the root and of the frames the
// window manager puts around them.
bool shown(xcb_connection_t* c, xcb_window_t parent, xcb_atom_t pidAtom, pid_t pid, int depth)
{
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr),
                                       std::free);
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr),
            std::free);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        if (ownedBy(c, children[i], pidAtom, pid))
            return true;
        if (depth < 2 && shown(c, children[i], pidAtom, pid, depth + 1))
            return true;
    }
    return false;
}

bool viewable(xcb_connection_t* c, xcb_window_t window)
{
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The moment a window of the process becomes viewable is the moment the map event that made
// it so is read: every top-level window created after the fork is watched for its own map,
// and each map (of such a window or of a frame the window manager put around it) is checked
// at once, with no walk of the whole tree in between. Such walks cost a round trip per window
// on the display and put their own length, and the machine's load, into the figure. A walk
// of the tree is only the fallback for a map missed between a window's creation and its watch.
// Each such window is watched for drawing too, from its creation on, so that the first paint
// cannot come before its watch.
struct Shown {
    std::chrono::steady_clock::time_point mapped;
    std::optional<std::chrono::steady_clock::time_point> painted;
};

class Watch {
public:
    Watch(xcb_connection_t* c, xcb_window_t root, xcb_atom_t pidAtom, pid_t pid)
        : m_c(c), m_root(root), m_pidAtom(pidAtom), m_pid(pid)
    {
        Reply<xcb_damage_query_version_reply_t> version(
            xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr), std::free);
        m_damage = version != nullptr;
    }

    // Returns the moments, or nothing when nothing of the process was shown within 20 s.
    std::optional<Shown> wait(std::chrono::steady_clock::time_point start)
    {
        for (;;) {
            // Once the window is mapped, its first paint gets 5 s more.
            const auto deadline =
                m_shown ? m_shown->mapped + std::chrono::seconds(5) : start + std::chrono::seconds(20);
            if (std::chrono::steady_clock::now() >= deadline)
                break;
            xcb_generic_event_t* event = xcb_poll_for_event(m_c);
            if (!event) {
                if (!idle())
                    break;
            } else {
                handle(*event, std::chrono::steady_clock::now());
                std::free(event);
            }
            if (m_shown && (m_shown->painted || !m_damage))
                break;
        }
        return m_shown;
    }

private:
    // Waits up to 100 ms for an event; a quiet display is the moment for the fallback walk.
    bool idle()
    {
        xcb_flush(m_c);
        pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
        const int ready = poll(&fd, 1, 100);
        if (ready < 0 || xcb_connection_has_error(m_c))
            return false;
        if (ready == 0 && !m_shown && shown(m_c, m_root, m_pidAtom, m_pid, 0))
            m_shown = Shown{std::chrono::steady_clock::now(), std::nullopt};
        return true;
    }

    void handle(const xcb_generic_event_t& event, std::chrono::steady_clock::time_point now)
    {
        const int type = event.response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            watch(reinterpret_cast<const xcb_create_notify_event_t&>(event));
        } else if (m_damage && type == m_damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto& damage = reinterpret_cast<const xcb_damage_notify_event_t&>(event);
            if (m_shown && (m_window == XCB_WINDOW_NONE || damage.drawable == m_window))
                m_shown->painted = now;
        } else if (type == XCB_MAP_NOTIFY && !m_shown) {
            for (const xcb_window_t created : m_created) {
                if (viewable(m_c, created) && ownedBy(m_c, created, m_pidAtom, m_pid)) {
                    m_shown = Shown{now, std::nullopt};
                    m_window = created;
                    return;
                }
            }
        }
    }

    void watch(const xcb_create_notify_event_t& create)
    {
        if (create.parent != m_root)
            return;
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, create.window, XCB_CW_EVENT_MASK, &mask);
        m_created.push_back(create.window);
        if (!m_damage)
            return;
        xcb_damage_create(m_c, xcb_generate_id(m_c), create.window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        if (!m_damageEvent)
            m_damageEvent = xcb_get_extension_data(m_c, &xcb_damage_id)->first_event;
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root;
    xcb_atom_t m_pidAtom;
    pid_t m_pid;
    bool m_damage = false;
    uint8_t m_damageEvent = 0;
    std::vector<xcb_window_t> m_created;
    std::optional<Shown> m_shown;
    xcb_window_t m_window = XCB_WINDOW_NONE; // the one found mapped; none after the fallback walk
};

long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    int first = 1;
    double settle = 2.0;
    if (argc > 2 && std::strcmp(argv[1], "--settle") == 0) {
        settle = std::atof(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        std::fputs("usage: bench_startup_clock [--settle SECONDS] COMMAND [ARG...]\n", stderr);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fputs("bench_startup_clock: no X display\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(xcb_get_file_descriptor(c));
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[first], argv + first);
        _exit(127);
    }
    const std::optional<Shown> shownAt = Watch(c, root, pidAtom, pid).wait(start);
    const auto since = [start](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - start).count();
    };
    const double ms = shownAt ? since(shownAt->mapped) : 0.0;
    const double paintMs = shownAt && shownAt->painted ? since(*shownAt->painted) : 0.0;
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    const long rss = residentKb(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);
    if (!shownAt)
        return 1;
    std::printf("%.1f %ld %.1f\n", ms, rss, paintMs);
    return 0;
}
