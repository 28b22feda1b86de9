// Path arithmetic on POSIX paths held as text: elements, extensions, joining, the tilde.
// Nothing here touches the disk. A path's trailing slash is no element of its own, and runs
// of slashes count as one, so "/usr//local/" and "/usr/local" have the same elements.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvik::commands::paths {

// Each run of slashes made one, and a trailing slash dropped; "/" stays "/".
std::string withFixedSlashes(std::string_view path);

// The last element: "/usr/local/" "local", "/" "/", "" "".
std::string lastPathComponent(std::string_view path);

// What follows the last dot of the last element: "archive.tar.gz" "gz". Empty without a
// dot, and for an element that only starts with one (".profile") or is "..".
std::string pathExtension(std::string_view path);

// The path without its last element and the slash before it: "/a/b" "/a", "/a" "/",
// "a" "", "/" "/".
std::string deletingLastPathComponent(std::string_view path);

// The path without the last element's extension and its dot: "a/archive.tar.gz"
// "a/archive.tar"; a path without an extension only loses its trailing slash.
std::string deletingPathExtension(std::string_view path);

// The path and the element joined by exactly one slash ("/tmp/" and "x" "/tmp/x"); an empty
// path gives the element, an empty element the path.
std::string appendingPathComponent(std::string_view path, std::string_view component);

// The path with "." and the extension after its last element ("/tmp/a" and "gz"
// "/tmp/a.gz"); none for an empty path, for "/", and for an extension starting with "/".
std::optional<std::string> appendingPathExtension(std::string_view path,
                                                  std::string_view extension);

// Whether the path starts at the root or at a home folder: a leading "/" or "~".
bool isAbsolutePath(std::string_view path);

// A leading "~" or "~name" replaced by that home folder, and the trailing slash then
// dropped ("~/" gives the home folder itself); any other path as it is.
std::string expandingTildeInPath(std::string_view path);

// A path that is the home folder, or lies in it, with the home folder's path replaced by
// "~" ("/home/me/a" "~/a", "/home/me" "~"); any other path, "/home/meow" too, as it is.
std::string abbreviatingWithTildeInPath(std::string_view path, std::string_view home);

}  // namespace quorvik::commands::paths
