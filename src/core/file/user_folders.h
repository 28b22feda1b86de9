// The user's folders by the XDG base directory rules, and folders made for the user alone.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/result.h"

namespace quorvik::file {

// $HOME when it is an absolute path, else the account's home folder; empty when neither
// is known.
std::string homeFolder();

// A path with a leading "~" or "~/" on the home folder, and "~name" or "~name/" on that
// account's home folder; any other path, and one whose home is not known, as it is.
std::string expandTildeInPath(std::string_view path);

// $XDG_CONFIG_HOME, or $XDG_DATA_HOME, when it is an absolute path (a relative one is
// invalid and ignored), else the home folder's .config, or .local/share; empty without a
// home folder.
std::string configHome();
std::string dataHome();

// An identifier as a file name that stays inside its folder: "/" and NUL become "_", and
// an empty name, "." or ".." becomes "_".
std::string safeFileName(std::string_view identifier);

// Creates the folder and any missing folders above it, each with mode 0700 as the XDG
// rules ask for folders made in the user's configuration and data homes.
Result<void> createPrivateFolders(const std::filesystem::path& folder);

}  // namespace quorvik::file
