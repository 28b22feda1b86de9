// Paths made plain by reading the file system: symbolic links resolved, "." and ".."
// taken out. Elements that do not exist are kept as written, so a path to a file not yet
// made is made plain as far as the disk knows it.
#pragma once

#include <string>
#include <string_view>

namespace quorvik::commands::paths {

// "~" expanded; in an absolute path every symbolic link resolved (a link's own target
// too) and "." and ".." removed, each ".." going up from what the links before it lead to.
// A relative path only loses its "." elements and doubled slashes: its links and ".." are
// relative to a folder the program does not know. A loop of links leaves the path with
// only its "." and ".." removed.
std::string resolvingSymlinksInPath(std::string_view path);

// "~" expanded, "." elements, doubled slashes and the trailing slash removed; in an
// absolute path each ".." leads to the real parent of what precedes it (links before it
// resolved), while other links stay as written. A relative path keeps its "..".
std::string standardizingPath(std::string_view path);

}  // namespace quorvik::commands::paths
