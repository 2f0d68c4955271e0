// Start-up and memory of one program run, for process_bench.sh: forks and runs the command,
// waits on the X server's own events until a window of that process is viewable, then
// prints the milliseconds from the fork to the map event that made it so and the resident
// memory in KB two seconds later, and ends the process it started.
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
// Returns the moment, or nothing when nothing of the process was shown within 20 s.
std::optional<std::chrono::steady_clock::time_point>
waitUntilShown(xcb_connection_t* c, xcb_window_t root, xcb_atom_t pidAtom, pid_t pid,
               std::chrono::steady_clock::time_point start)
{
    std::vector<xcb_window_t> created;
    const auto deadline = start + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            xcb_flush(c);
            pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
            const int ready = poll(&fd, 1, 100);
            if (ready < 0 || xcb_connection_has_error(c))
                break;
            if (ready == 0 && shown(c, root, pidAtom, pid, 0))
                return std::chrono::steady_clock::now();
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        const int type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* create = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            if (create->parent == root) {
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(c, create->window, XCB_CW_EVENT_MASK, &mask);
                created.push_back(create->window);
            }
        }
        std::free(event);
        if (type != XCB_MAP_NOTIFY)
            continue;
        for (const xcb_window_t window : created) {
            if (viewable(c, window) && ownedBy(c, window, pidAtom, pid))
                return now;
        }
    }
    return std::nullopt;
}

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
    const auto shownAt = waitUntilShown(c, root, pidAtom, pid, start);
    const double ms = shownAt ? std::chrono::duration<double, std::milli>(*shownAt - start).count() : 0.0;
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    const long rss = residentKb(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);
    if (!shownAt)
        return 1;
    std::printf("%.1f %ld\n", ms, rss);
    return 0;
}
