#include "commands/file_operations.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include <fcntl.h>

#include "commands/path_strings.h"
#include "core/descriptor/text_encoding.h"

namespace quorvik::commands {

namespace fs = std::filesystem;

namespace {

bool usable(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

// Whether anything is at the path, a broken link too.
bool anythingAt(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Whether `inner` is `outer` or lies inside it, once both are followed to where they lead.
bool liesWithin(const std::string& inner, const std::string& outer) {
    std::error_code error;
    const fs::path container = fs::canonical(outer, error);
    if (error) return false;
    const fs::path candidate = fs::weakly_canonical(inner, error);
    if (error) return false;
    const auto [end, unused] =
        std::mismatch(container.begin(), container.end(), candidate.begin(), candidate.end());
    return end == container.end();
}

// The names the folder's ".hidden" file lists, one a line, as the desktop's file managers
// read it.
std::set<std::string> namesMarkedHidden(const std::string& folder) {
    std::set<std::string> names;
    std::ifstream list(paths::appendingPathComponent(folder, ".hidden"));
    for (std::string line; std::getline(list, line);) {
        if (!line.empty()) names.insert(line);
    }
    return names;
}

}  // namespace

bool fileExists(const std::string& path) {
    std::error_code error;
    return usable(path) && fs::exists(path, error);
}

bool isDirectory(const std::string& path) {
    std::error_code error;
    return usable(path) && fs::is_directory(path, error);
}

bool moveItem(const std::string& from, const std::string& to) {
    if (!usable(from) || !usable(to) || !anythingAt(from)) return false;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system that cannot refuse to replace: look first, then rename.
        if (anythingAt(to)) return false;
        if (::rename(from.c_str(), to.c_str()) == 0) return true;
    }
    if (errno != EXDEV) return false;
    return copyItem(from, to) && removeItem(from);
}

bool copyItem(const std::string& from, const std::string& to) {
    if (!usable(from) || !usable(to) || anythingAt(to)) return false;
    std::error_code error;
    const fs::file_status source = fs::symlink_status(from, error);
    if (!fs::exists(source)) return false;
    if (fs::is_directory(source) && liesWithin(to, from)) return false;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (!error) return true;
    std::error_code ignored;
    fs::remove_all(to, ignored);
    return false;
}

bool removeItem(const std::string& path) {
    if (!usable(path)) return false;
    std::error_code error;
    const std::uintmax_t removed = fs::remove_all(path, error);
    return !error && removed > 0;
}

bool createDirectory(const std::string& path) {
    if (!usable(path)) return false;
    std::error_code error;
    fs::create_directories(path, error);
    return fs::is_directory(path, error);
}

std::optional<std::vector<std::string>> directoryEntryNames(const std::string& folder) {
    if (!usable(folder)) return std::nullopt;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return std::nullopt;
    std::vector<std::string> names;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        names.push_back(entries->path().filename().string());
    }
    if (error) return std::nullopt;
    return names;
}

ListingOptions listingOptionsIn(std::string_view text) {
    const std::string lowered = text::toLowerCase(text);
    const auto holds = [&](std::string_view word) {
        return lowered.find(word) != std::string::npos;
    };
    return {.skipsHiddenFiles = holds("skipshiddenfiles"),
            .foldersOnly = holds("dironly") || holds("folderonly"),
            .filesOnly = holds("fileonly")};
}

std::vector<std::string> directoryEntryPaths(const std::string& folder, ListingOptions options) {
    std::vector<std::string> entryPaths;
    if (!usable(folder)) return entryPaths;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return entryPaths;
    const std::set<std::string> markedHidden =
        options.skipsHiddenFiles ? namesMarkedHidden(folder) : std::set<std::string>();
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (options.skipsHiddenFiles && (name.starts_with('.') || markedHidden.contains(name))) {
            continue;
        }
        std::error_code kindError;
        const bool isFolder = entries->symlink_status(kindError).type() == fs::file_type::directory;
        const bool kept = options.filesOnly ? !isFolder : !options.foldersOnly || isFolder;
        if (kept) entryPaths.push_back(paths::appendingPathComponent(folder, name));
    }
    if (error) return {};
    return entryPaths;
}

}  // namespace quorvik::commands
