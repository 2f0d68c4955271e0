#pragma once

// Plain C++ without Qt: the auto-login helper that runs as root is built from this file and
// its own main() alone.

#include <string>

namespace tavrin::autologin {

/// The display managers whose automatic log-on can be set.
enum class DisplayManager { None, Gdm3, Gdm, LightDm, Sddm };

/// How the helper ends; the program tells the user what each means.
enum HelperExit : int {
    ExitDone = 0,
    ExitUsage = 2,
    ExitOtherUser = 3,
    ExitNoDisplayManager = 4,
    ExitFileFailed = 5,
    ExitNoCaller = 6,
};

/// The display manager systemd starts: the unit that display-manager.service links to in
/// \a root's etc/systemd/system ("/" on a real machine).
DisplayManager detectDisplayManager(const std::string& root);

/// The file whose auto-login setting is edited, below \a root.
std::string configPath(DisplayManager manager, const std::string& root);

/// The user \a config logs on automatically; empty when none.
std::string autoLoginUser(DisplayManager manager, const std::string& config);

/// \a config with the automatic log-on of \a user switched on, or off when it is that
/// user's (another user's stays). Every other byte stays as it was: only the values of the
/// auto-login keys change, and a key or section that is missing is added.
std::string withAutoLogin(DisplayManager manager, const std::string& config, const std::string& user,
                          bool on);

/// Whether \a user is a name that a config line can hold as it is.
bool plainUserName(const std::string& user);

/// Replaces the regular file \a path with \a content through a temporary file in the same
/// folder and a rename; a new file gets mode 0644, an existing one keeps its owner and
/// mode. A link or anything but a regular file is refused. False with \a error set on failure.
bool replaceFile(const std::string& path, const std::string& content, std::string& error);

} // namespace tavrin::autologin
