#include "commands/path_resolution.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "commands/path_strings.h"

namespace quorvik::commands::paths {

namespace fs = std::filesystem;

namespace {

// Links followed in one path before it counts as a loop; the kernel gives up after as
// many (ELOOP).
constexpr int kMaxLinks = 40;

// The elements between the slashes, empty ones left out.
std::vector<std::string> elementsOf(std::string_view path) {
    std::vector<std::string> elements;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) elements.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return elements;
}

std::string joinedUnderRoot(const std::vector<std::string>& elements) {
    std::string path;
    for (const std::string& element : elements)
        path += "/" + element;
    return path.empty() ? "/" : path;
}

// A relative path without its "." and empty elements.
std::string withoutDotElements(std::string_view path) {
    std::string plain;
    for (const std::string& element : elementsOf(path)) {
        if (element == ".") continue;
        if (!plain.empty()) plain += '/';
        plain += element;
    }
    return plain;
}

// An absolute path with "." and ".." taken out and, when following links, each link on
// the way replaced by its target; none when the links loop.
std::optional<std::string> plainAbsolutePath(std::string_view path, bool followLinks) {
    const std::vector<std::string> elements = elementsOf(path);
    std::vector<std::string> pending(elements.rbegin(), elements.rend());
    std::vector<std::string> parts;  // what the path leads to so far, free of links
    int linksFollowed = 0;
    while (!pending.empty()) {
        std::string element;
        element.swap(pending.back());
        pending.pop_back();
        if (element == ".") continue;
        if (element == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(std::move(element));
        if (!followLinks) continue;
        const std::string current = joinedUnderRoot(parts);
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error))) continue;
        const std::string target = fs::read_symlink(current, error).string();
        if (error) continue;
        if (++linksFollowed > kMaxLinks) return std::nullopt;
        // The target's elements come next, from the root or from the link's folder.
        parts.pop_back();
        if (target.starts_with('/')) parts.clear();
        const std::vector<std::string> targetElements = elementsOf(target);
        pending.insert(pending.end(), targetElements.rbegin(), targetElements.rend());
    }
    return joinedUnderRoot(parts);
}

}  // namespace

std::string resolvingSymlinksInPath(std::string_view path) {
    const std::string expanded = expandingTildeInPath(path);
    if (!expanded.starts_with('/')) return withoutDotElements(expanded);
    if (auto resolved = plainAbsolutePath(expanded, true)) return *resolved;
    return *plainAbsolutePath(expanded, false);
}

std::string standardizingPath(std::string_view path) {
    const std::string expanded = expandingTildeInPath(path);
    if (!expanded.starts_with('/')) return withoutDotElements(expanded);
    std::vector<std::string> parts;
    for (std::string& element : elementsOf(expanded)) {
        if (element == ".") continue;
        if (element == "..") {
            // Up from where the path really is, not from the link that led there.
            parts = elementsOf(resolvingSymlinksInPath(joinedUnderRoot(parts)));
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(std::move(element));
    }
    return joinedUnderRoot(parts);
}

}  // namespace quorvik::commands::paths
