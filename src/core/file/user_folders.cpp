#include "core/file/user_folders.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvik::file {

namespace {

// The variable's value when it is an absolute path, else the home folder and the suffix.
std::string xdgFolder(const char* variable, std::string_view homeSuffix) {
    if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
    const std::string home = homeFolder();
    return home.empty() ? std::string() : home + std::string(homeSuffix);
}

}  // namespace

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

std::string expandTildeInPath(std::string_view path) {
    if (!path.starts_with('~')) return std::string(path);
    const size_t slash = std::min(path.find('/'), path.size());
    const std::string account(path.substr(1, slash - 1));
    std::string home;
    if (account.empty()) {
        home = homeFolder();
    } else {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwnam_r(account.c_str(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found && found->pw_dir && found->pw_dir[0] == '/') {
            home = found->pw_dir;
        }
    }
    if (home.empty()) return std::string(path);
    return home + std::string(path.substr(slash));
}

std::string configHome() {
    return xdgFolder("XDG_CONFIG_HOME", "/.config");
}

std::string dataHome() {
    return xdgFolder("XDG_DATA_HOME", "/.local/share");
}

std::string safeFileName(std::string_view identifier) {
    std::string name(identifier);
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\0', '_');
    if (name.empty() || name == "." || name == "..") return "_";
    return name;
}

Result<void> createPrivateFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (part == partial.root_path() || part.empty()) continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            return fail("cannot create the folder " + partial.string() + ": " +
                        std::strerror(errno));
        }
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return fail("cannot create the folder " + folder.string() + ": a file is in the way");
    }
    return {};
}

}  // namespace quorvik::file
