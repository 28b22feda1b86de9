#include "menubar/login_items.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/bundle/desktop_entry.h"
#include "core/file/atomic_write.h"
#include "core/file/user_folders.h"

namespace quorvik::menubar {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEntryGroup = "[Desktop Entry]";
constexpr std::string_view kBundleKey = "X-Quorvik-Bundle";
constexpr std::string_view kHiddenKey = "Hidden";
constexpr std::string_view kEntryExtension = ".desktop";

// The autostart folder, or empty when there is no home folder to put it in.
std::string autostartFolder() {
    const std::string base = file::configHome();
    return base.empty() ? std::string() : base + "/autostart";
}

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// A string value of a desktop entry with its escapes resolved ("\s", "\n", "\t", "\r",
// "\\"); an unknown escape keeps its character.
std::string unescapedValue(std::string_view value) {
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (const char next = value[++i]) {
            case 's':
                text += ' ';
                break;
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            default:
                text += next;
        }
    }
    return text;
}

// What an autostart entry says about the program it launches.
struct EntryKeys {
    std::optional<std::string> bundle;  // X-Quorvik-Bundle
    bool hidden = false;                // Hidden=true: switched off
};

// The keys of the entry's [Desktop Entry] group; none when the file is no regular file or
// cannot be read. The first of repeated keys counts, and blanks around "=" are ignored.
std::optional<EntryKeys> readEntryKeys(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    EntryKeys keys;
    bool inEntryGroup = false, sawHidden = false;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with('[')) {
            inEntryGroup = line == kEntryGroup;
            continue;
        }
        const size_t equals = line.find('=');
        if (!inEntryGroup || line.starts_with('#') || equals == std::string::npos) continue;
        std::string_view key = std::string_view(line).substr(0, equals);
        std::string_view value = std::string_view(line).substr(equals + 1);
        while (key.ends_with(' ') || key.ends_with('\t'))
            key.remove_suffix(1);
        while (value.starts_with(' ') || value.starts_with('\t'))
            value.remove_prefix(1);
        if (key == kBundleKey && !keys.bundle) {
            keys.bundle = unescapedValue(value);
        } else if (key == kHiddenKey && !sawHidden) {
            sawHidden = true;
            keys.hidden = value == "true";
        }
    }
    if (file.bad()) return std::nullopt;
    return keys;
}

// The entries that launch the bundle, in the order they are removed: the one named after
// the identifier, then the others by file name. Entries that cannot be read, and the rest
// of a folder that cannot be listed, count as absent.
std::vector<fs::path> launchingEntries(const std::string& bundlePath,
                                       const std::string& identifier) {
    std::vector<fs::path> entries;
    const std::string namedText = LoginItems::autostartPath(identifier);
    if (bundlePath.empty() || namedText.empty()) return entries;
    const fs::path named(namedText);
    if (const std::optional<EntryKeys> keys = readEntryKeys(named); keys && !keys->hidden) {
        entries.push_back(named);
    }
    std::vector<fs::path> others;
    std::error_code error;
    for (fs::directory_iterator it(named.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const fs::path& path = it->path();
        if (path.filename().string().ends_with(kEntryExtension) && path != named) {
            others.push_back(path);
        }
    }
    std::sort(others.begin(), others.end());
    for (const fs::path& path : others) {
        const std::optional<EntryKeys> keys = readEntryKeys(path);
        if (keys && !keys->hidden && keys->bundle == bundlePath) entries.push_back(path);
    }
    return entries;
}

// The name the entry shows: the program's name, with control characters that have no
// escape as spaces, or the identifier when the name is empty.
std::string displayName(const std::string& name, const std::string& identifier) {
    std::string shown = name.empty() ? identifier : name;
    for (char& c : shown) {
        if (isControl(c) && c != '\t' && c != '\n' && c != '\r') c = ' ';
    }
    return shown;
}

Result<std::string> autostartEntry(const std::string& bundlePath, const std::string& name,
                                   const std::string& executable) {
    for (const std::string* path : {&executable, &bundlePath}) {
        if (!path->starts_with('/')) {
            return fail("cannot launch at login: \"" + *path + "\" is not an absolute path");
        }
        if (!core::fitsDesktopEntryValue(*path)) {
            return fail("cannot launch at login: " + *path +
                        " cannot be written into a desktop entry, as it is not UTF-8 or "
                        "holds a control character");
        }
    }
    if (!core::fitsDesktopEntryValue(name)) {
        return fail("cannot launch at login: the name of " + bundlePath + " is not UTF-8");
    }
    std::string entry = std::string(kEntryGroup) + "\nType=Application\n";
    entry += "Name=" + core::desktopEntryValue(name) + "\n";
    entry += "Exec=" +
             core::desktopEntryValue(core::desktopEntryExecArgument(executable) + " run " +
                                     core::desktopEntryExecArgument(bundlePath)) +
             "\n";
    const std::string icon = bundlePath + "/Contents/Resources/AppIcon.png";
    if (std::error_code error; fs::is_regular_file(icon, error)) {
        entry += "Icon=" + core::desktopEntryValue(icon) + "\n";
    }
    entry += std::string(kBundleKey) + "=" + core::desktopEntryValue(bundlePath) + "\n";
    entry += "X-GNOME-Autostart-enabled=true\n";
    return entry;
}

}  // namespace

LoginItems::LoginItems(std::string bundlePath, std::string bundleIdentifier, std::string name,
                       std::string executable)
    : bundlePath_(std::move(bundlePath)),
      bundleIdentifier_(std::move(bundleIdentifier)),
      name_(std::move(name)),
      executable_(std::move(executable)) {}

std::string LoginItems::autostartPath(std::string_view bundleIdentifier) {
    const std::string folder = autostartFolder();
    if (folder.empty()) return {};
    return folder + "/" + file::safeFileName(bundleIdentifier) + std::string(kEntryExtension);
}

bool LoginItems::isLaunchAutomaticallyOnLogin() const {
    return !launchingEntries(bundlePath_, bundleIdentifier_).empty();
}

Result<void> LoginItems::setLaunchAutomaticallyOnLogin(bool enabled) {
    if (enabled && bundlePath_.empty()) {
        return fail("cannot launch at login: the program runs from no bundle");
    }
    const std::vector<fs::path> entries = launchingEntries(bundlePath_, bundleIdentifier_);
    if (!enabled) {
        if (entries.empty()) return {};
        std::error_code error;
        if (!fs::remove(entries.front(), error) && error) {
            return fail("cannot remove the autostart entry " + entries.front().string() + ": " +
                        error.message());
        }
        return {};
    }
    if (!entries.empty()) return {};
    const std::string path = autostartPath(bundleIdentifier_);
    if (path.empty()) {
        return fail("cannot launch at login: no home folder to hold the autostart entry");
    }
    const std::string entry =
        TRY(autostartEntry(bundlePath_, displayName(name_, bundleIdentifier_), executable_));
    TRY(file::createPrivateFolders(fs::path(path).parent_path()));
    return file::writeAtomically(path, entry);
}

}  // namespace quorvik::menubar
