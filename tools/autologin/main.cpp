// tavrin-autologin: switches the display manager's automatic log-on of the calling user on or
// off. It runs as root through pkexec, so it trusts nothing but pkexec's word on who called:
// the user named must be the caller, only the auto-login values of the one file change, and
// the rest of the file stays byte for byte.
//
//   tavrin-autologin on|off USER

#include "platform/linux/DisplayManagerConfig.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <string>
#include <sys/stat.h>

using namespace tavrin::autologin;

namespace {

int fail(int code, const std::string& text)
{
    std::fprintf(stderr, "tavrin-autologin: %s\n", text.c_str());
    return code;
}

/// The calling user's name, as pkexec tells it; empty when not called through pkexec.
std::string callerName()
{
    const char* uid = std::getenv("PKEXEC_UID");
    if (!uid)
        return {};
    // Digits alone, as pkexec writes them: " 0", "-0" or a wrapped 4294967296 must never
    // pass for root.
    const char* end = uid + std::strlen(uid);
    uid_t value = 0;
    const auto [stop, error] = std::from_chars(uid, end, value, 10);
    if (error != std::errc() || stop != end)
        return {};
    const passwd* entry = ::getpwuid(value);
    return entry && entry->pw_name ? std::string(entry->pw_name) : std::string();
}

std::string configRoot()
{
#ifdef TAVRIN_AUTOLOGIN_TEST_BUILD
    // Only the build the tests run has this; the installed helper always edits the real files.
    if (const char* root = std::getenv("TAVRIN_AUTOLOGIN_ROOT"); root && *root)
        return root;
#endif
    return "/";
}

bool readFile(const std::string& path, std::string& content, std::string& error)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return true; // a new file
        error = path + ": cannot read";
        return false;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > off_t(1024) * 1024) {
        error = path + ": not a regular file of a config's size";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read";
        return false;
    }
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3 || (std::string(argv[1]) != "on" && std::string(argv[1]) != "off"))
        return fail(ExitUsage, "usage: tavrin-autologin on|off USER");
    const bool on = std::string(argv[1]) == "on";
    const std::string user = argv[2];
    const std::string caller = callerName();
    if (caller.empty())
        return fail(ExitNoCaller, "to be run through pkexec");
    if (user != caller || !plainUserName(user))
        return fail(ExitOtherUser, "only the calling user's own automatic log-on can be set");

    const std::string root = configRoot();
    const DisplayManager manager = detectDisplayManager(root);
    if (manager == DisplayManager::None)
        return fail(ExitNoDisplayManager, "no display manager whose automatic log-on can be set");
    const std::string path = configPath(manager, root);
    std::string config;
    std::string error;
    if (!readFile(path, config, error))
        return fail(ExitFileFailed, error);
    const std::string changed = withAutoLogin(manager, config, user, on);
    if (changed == config)
        return ExitDone;
    if (!replaceFile(path, changed, error))
        return fail(ExitFileFailed, error);
    return ExitDone;
}
