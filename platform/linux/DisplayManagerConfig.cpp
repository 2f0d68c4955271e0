/*
 * Reads and edits the automatic log-on settings of GDM, LightDM and SDDM in their INI-style files,
 * leaving every other byte as it was. The text is split into Lines that keep their own line
 * endings, keys are found by tracking the current section line by line, and the lines are joined
 * back. withAutoLogin first asks autoLoginUser who logs on now, and returns the input untouched
 * when nothing would change. detectDisplayManager and configPath find the file below a root,
 * plainUserName checks a name before it goes into a line, and replaceFile writes the result
 * through a temporary file and a rename.
 */
#include "platform/linux/DisplayManagerConfig.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tavrin::autologin {

namespace {

// The ending is kept apart from the text so that joinLines(splitLines(x)) gives back x exactly;
// for example, "a\r\nb" becomes {"a", "\r\n"} and {"b", ""}.
struct Line {
    std::string text;
    std::string end; // "\n", "\r\n", or "" for a last line without one
};

std::vector<Line> splitLines(const std::string& config)
{
    std::vector<Line> lines;
    size_t start = 0;
    // An empty config gives no lines, and a final newline does not add an empty last line.
    while (start < config.size()) {
        const size_t newline = config.find('\n', start);
        if (newline == std::string::npos) {
            lines.push_back({config.substr(start), ""});
            break;
        }
        // The newline > start test keeps an empty line from reading before its own start; a '\r'
        // that is not right before '\n' stays in the text.
        const bool cr = newline > start && config[newline - 1] == '\r';
        lines.push_back({config.substr(start, newline - start - (cr ? 1 : 0)), cr ? "\r\n" : "\n"});
        start = newline + 1;
    }
    return lines;
}

std::string joinLines(const std::vector<Line>& lines)
{
    std::string out;
    for (const Line& line : lines)
        out += line.text + line.end;
    return out;
}

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // Only spaces and tabs are trimmed.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/// The section a header line opens; empty for any other line.
std::string sectionOf(const std::string& text)
{
    const std::string t = trimmed(text);
    // "[]" yields an empty name and so counts as no header at all.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return {};
    return t.substr(1, t.size() - 2);
}

/// Where the value of \a key starts in an active line that sets it; npos otherwise.
size_t valueStart(const std::string& text, const std::string& key)
{
    const std::string t = trimmed(text);
    // Lines whose first visible character is '#' or ';' are skipped, so a commented-out key is
    // neither read nor rewritten.
    if (t.empty() || t.front() == '#' || t.front() == ';')
        return std::string::npos;
    // The line is split at its first '=' and the key is compared trimmed. The offset returned
    // points into the untrimmed text: for "User = bob" it is 7, so writeKey keeps "User = " as it
    // was written.
    const size_t equals = text.find('=');
    if (equals == std::string::npos || trimmed(text.substr(0, equals)) != key)
        return std::string::npos;
    const size_t value = text.find_first_not_of(" \t", equals + 1);
    // An empty value gives the line's length, so a write appends the value after the '=' and any
    // spaces.
    return value == std::string::npos ? text.size() : value;
}

bool hasSection(const std::vector<Line>& lines, const std::string& section)
{
    for (const Line& line : lines) {
        if (sectionOf(line.text) == section)
            return true;
    }
    return false;
}

/// The last value of \a key in \a section (what the display manager reads); nothing when unset.
bool readKey(const std::vector<Line>& lines, const std::string& section, const std::string& key,
             std::string& value)
{
    // Every match overwrites value, so the last active line in the section wins. value is left
    // untouched when the key is not found.
    bool found = false;
    std::string current;
    for (const Line& line : lines) {
        if (const std::string header = sectionOf(line.text); !header.empty()) {
            current = header;
            continue;
        }
        if (current != section)
            continue;
        if (const size_t start = valueStart(line.text, key); start != std::string::npos) {
            value = trimmed(line.text.substr(start));
            found = true;
        }
    }
    return found;
}

std::string lineEnd(const std::vector<Line>& lines)
{
    // New lines copy the first line's ending, so a CRLF file stays CRLF; an empty file gets "\n".
    return !lines.empty() && lines.front().end == "\r\n" ? "\r\n" : "\n";
}

/// Gives \a key the value \a value in \a section: every line that sets it keeps its own
/// spelling up to the value; a missing key goes right below the section's last header, a
/// missing section to the end of the file.
void writeKey(std::vector<Line>& lines, const std::string& section, const std::string& key,
              const std::string& value)
{
    std::string current;
    bool found = false;
    // A section may appear more than once. Matching lines in every occurrence are rewritten, and a
    // missing key goes below the last occurrence's header.
    size_t lastHeader = std::string::npos;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (const std::string header = sectionOf(lines[i].text); !header.empty()) {
            current = header;
            if (header == section)
                lastHeader = i;
            continue;
        }
        if (current != section)
            continue;
        if (const size_t start = valueStart(lines[i].text, key); start != std::string::npos) {
            // Everything from the value's start to the end of the line is replaced, including any
            // text after the old value.
            lines[i].text = lines[i].text.substr(0, start) + value;
            found = true;
        }
    }
    if (found)
        return;
    const std::string end = lineEnd(lines);
    if (lastHeader != std::string::npos) {
        // A header at index 3, for example, gets the new key line at index 4.
        lines.insert(lines.begin() + std::ptrdiff_t(lastHeader) + 1, Line{key + "=" + value, end});
        // A header that ended the file without a line end needs one, or the new key would be
        // joined onto it.
        if (lines[lastHeader].end.empty())
            lines[lastHeader].end = end;
        return;
    }
    // The last line gets an ending for the same reason, and a blank line is added before the new
    // section unless the file already ends with one.
    if (!lines.empty() && lines.back().end.empty())
        lines.back().end = end;
    if (!lines.empty() && !trimmed(lines.back().text).empty())
        lines.push_back({"", end});
    lines.push_back({"[" + section + "]", end});
    lines.push_back({key + "=" + value, end});
}

const char* const GdmSection = "daemon";
const char* const GdmEnable = "AutomaticLoginEnable";
const char* const GdmUser = "AutomaticLogin";
// LightDM's current section name comes first; the older one is read and edited as well.
const char* const LightDmSection = "Seat:*";
const char* const LightDmOldSection = "SeatDefaults";
const char* const LightDmUser = "autologin-user";
const char* const SddmSection = "Autologin";
const char* const SddmUser = "User";

bool isTrue(const std::string& value)
{
    // Only these spellings count as on; any other value reads as off.
    return value == "true" || value == "True" || value == "1";
}

std::string joined(const std::string& root, const std::string& path)
{
    // With "/" as root, "etc/x" becomes "/etc/x"; an empty root leaves the path relative.
    if (root.empty() || root.back() == '/')
        return root + path;
    return root + "/" + path;
}

} // namespace

DisplayManager detectDisplayManager(const std::string& root)
{
    char target[4096];
    const std::string unit = joined(root, "etc/systemd/system/display-manager.service");
    // readlink does not add a terminating zero, so the string is built from length. A missing
    // unit, or one that is not a link, gives -1 and so None.
    const ssize_t length = ::readlink(unit.c_str(), target, sizeof target - 1);
    if (length <= 0)
        return DisplayManager::None;
    std::string name(target, size_t(length));
    // Only the last component is compared; for example, "/lib/systemd/system/gdm3.service" gives
    // "gdm3.service".
    name = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
    if (name == "gdm3.service")
        return DisplayManager::Gdm3;
    if (name == "gdm.service")
        return DisplayManager::Gdm;
    if (name == "lightdm.service")
        return DisplayManager::LightDm;
    if (name == "sddm.service")
        return DisplayManager::Sddm;
    return DisplayManager::None;
}

std::string configPath(DisplayManager manager, const std::string& root)
{
    switch (manager) {
    case DisplayManager::Gdm3:
        return joined(root, "etc/gdm3/custom.conf");
    case DisplayManager::Gdm:
        return joined(root, "etc/gdm/custom.conf");
    case DisplayManager::LightDm:
        return joined(root, "etc/lightdm/lightdm.conf");
    case DisplayManager::Sddm:
        // Read after the files of sddm.conf.d, so what it says wins.
        return joined(root, "etc/sddm.conf");
    case DisplayManager::None:
        break;
    }
    return {};
}

std::string autoLoginUser(DisplayManager manager, const std::string& config)
{
    const std::vector<Line> lines = splitLines(config);
    std::string value;
    switch (manager) {
    case DisplayManager::Gdm3:
    case DisplayManager::Gdm:
        // GDM needs the enable key to be true as well as a user name; a kept name with the log-on
        // disabled reads as none.
        if (readKey(lines, GdmSection, GdmEnable, value) && isTrue(value) &&
            readKey(lines, GdmSection, GdmUser, value))
            return value;
        return {};
    case DisplayManager::LightDm:
        // The old section is read only when the current one has no user key.
        if (readKey(lines, LightDmSection, LightDmUser, value) ||
            readKey(lines, LightDmOldSection, LightDmUser, value))
            return value;
        return {};
    case DisplayManager::Sddm:
        if (readKey(lines, SddmSection, SddmUser, value))
            return value;
        return {};
    case DisplayManager::None:
        break;
    }
    return {};
}

std::string withAutoLogin(DisplayManager manager, const std::string& config, const std::string& user, bool on)
{
    // Nothing to change is no change at all, not even of a value's spelling.
    const bool isOn = autoLoginUser(manager, config) == user;
    if (manager == DisplayManager::None || on == isOn)
        return config;
    std::vector<Line> lines = splitLines(config);
    switch (manager) {
    case DisplayManager::Gdm3:
    case DisplayManager::Gdm:
        // Off keeps the name, as switching the log-on off elsewhere keeps the user's name.
        if (on)
            writeKey(lines, GdmSection, GdmUser, user);
        writeKey(lines, GdmSection, GdmEnable, on ? "true" : "false");
        break;
    case DisplayManager::LightDm: {
        std::string value;
        // The old section is chosen only when the file has it and lacks the current one; switching
        // on writes into the chosen section alone.
        const bool old = !hasSection(lines, LightDmSection) && hasSection(lines, LightDmOldSection);
        for (const char* section : {LightDmSection, LightDmOldSection}) {
            const bool chosen = section == (old ? LightDmOldSection : LightDmSection);
            // Switching off empties the key in each section that names this user, and leaves the
            // line in place.
            if ((on && chosen) || (!on && readKey(lines, section, LightDmUser, value) && value == user))
                writeKey(lines, section, LightDmUser, on ? user : std::string());
        }
        break;
    }
    case DisplayManager::Sddm:
        // When switching off, isOn has already shown that the name is this user's, so it is
        // emptied.
        writeKey(lines, SddmSection, SddmUser, on ? user : std::string());
        break;
    case DisplayManager::None:
        break;
    }
    return joinLines(lines);
}

bool plainUserName(const std::string& user)
{
    // A name must be 1 to 256 bytes long, must not start with '-', and must hold no control
    // character, DEL, space, '=', '[', ']', '#' or ';'.
    if (user.empty() || user.size() > 256 || user.front() == '-')
        return false;
    for (const char c : user) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '=' || c == '[' || c == ']' || c == ' ' || c == '#' || c == ';')
            return false;
    }
    return true;
}

bool replaceFile(const std::string& path, const std::string& content, std::string& error)
{
    struct stat before {};
    // lstat does not follow links, so a symbolic link fails the regular-file test and is refused.
    const bool existed = ::lstat(path.c_str(), &before) == 0;
    if (existed && !S_ISREG(before.st_mode)) {
        error = path + ": not a regular file";
        return false;
    }
    // The temporary file sits in the same folder, so the rename stays on one file system and swaps
    // the file in one step; mkostemp fills in the XXXXXX.
    std::string temporary = path + ".tavrin-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits.
    bool ok = ::fchmod(fd, existed ? before.st_mode & 07777 : 0644) == 0;
    if (ok && existed)
        ok = ::fchown(fd, before.st_uid, before.st_gid) == 0;
    size_t done = 0;
    while (ok && done < content.size()) {
        const ssize_t wrote = ::write(fd, content.data() + done, content.size() - done);
        // An interrupted write is retried; a write of zero bytes counts as a failure, so the loop
        // cannot spin forever.
        if (wrote < 0 && errno == EINTR)
            continue;
        ok = wrote > 0;
        done += ok ? size_t(wrote) : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    // errno is saved before close can change it, so the message names the first step that failed.
    const int failure = errno;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        error = path + ": " + std::strerror(failure != 0 ? failure : errno);
        ::unlink(temporary.c_str());
    }
    return ok;
}

} // namespace tavrin::autologin
