#include "commands/path_strings.h"

#include "core/file/user_folders.h"

namespace quorvik::commands::paths {

namespace {

// Where the last element of a fixed path (no trailing slash, longer than one character)
// starts.
size_t lastComponentStart(std::string_view fixed) {
    const size_t slash = fixed.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// The position of the dot that starts the extension of a fixed path's last element.
std::optional<size_t> extensionDot(std::string_view fixed) {
    if (fixed.size() <= 1) return std::nullopt;
    const size_t start = lastComponentStart(fixed);
    const std::string_view element = fixed.substr(start);
    const size_t dot = element.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || element == "..") return std::nullopt;
    return start + dot;
}

std::string withoutTrailingSlash(std::string text) {
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

std::string withFixedSlashes(std::string_view path) {
    std::string fixed;
    fixed.reserve(path.size());
    for (const char c : path) {
        if (c == '/' && !fixed.empty() && fixed.back() == '/') continue;
        fixed += c;
    }
    return withoutTrailingSlash(std::move(fixed));
}

std::string lastPathComponent(std::string_view path) {
    std::string fixed = withFixedSlashes(path);
    if (fixed.size() <= 1) return fixed;
    return fixed.substr(lastComponentStart(fixed));
}

std::string pathExtension(std::string_view path) {
    const std::string fixed = withFixedSlashes(path);
    const auto dot = extensionDot(fixed);
    return dot ? fixed.substr(*dot + 1) : std::string();
}

std::string deletingLastPathComponent(std::string_view path) {
    std::string fixed = withFixedSlashes(path);
    if (fixed.empty() || fixed == "/") return fixed;
    const size_t start = lastComponentStart(fixed);
    if (start == 0) return {};   // one relative element
    if (start == 1) return "/";  // one element under the root
    return fixed.substr(0, start - 1);
}

std::string deletingPathExtension(std::string_view path) {
    std::string fixed = withFixedSlashes(path);
    const auto dot = extensionDot(fixed);
    return dot ? fixed.substr(0, *dot) : fixed;
}

std::string appendingPathComponent(std::string_view path, std::string_view component) {
    if (path.empty()) return withFixedSlashes(component);
    if (component.empty()) return withFixedSlashes(path);
    std::string joined(path);
    joined += '/';
    joined += component;
    return withFixedSlashes(joined);
}

std::optional<std::string> appendingPathExtension(std::string_view path,
                                                  std::string_view extension) {
    if (path.empty() || path == "/" || extension.starts_with('/')) return std::nullopt;
    std::string extended = withoutTrailingSlash(std::string(path));
    extended += '.';
    extended += extension;
    return withFixedSlashes(extended);
}

bool isAbsolutePath(std::string_view path) {
    return path.starts_with('/') || path.starts_with('~');
}

std::string expandingTildeInPath(std::string_view path) {
    if (!path.starts_with('~')) return std::string(path);
    return withoutTrailingSlash(file::expandTildeInPath(path));
}

std::string abbreviatingWithTildeInPath(std::string_view path, std::string_view home) {
    while (home.size() > 1 && home.ends_with('/'))
        home.remove_suffix(1);
    // Without a home folder, or with the root as one, nothing is abbreviated.
    if (home.empty() || home == "/" || !path.starts_with(home)) return std::string(path);
    const std::string_view rest = path.substr(home.size());
    if (!rest.empty() && !rest.starts_with('/')) return std::string(path);
    return "~" + std::string(rest);
}

}  // namespace quorvik::commands::paths
