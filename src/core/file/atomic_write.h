// Replacing a file's contents so that a crash or a full disk at any moment leaves either the
// old file or the new one, never a part of either.
#pragma once

#include <string>
#include <string_view>

#include "core/base/result.h"

namespace quorvik::file {

// Writes `contents` to a temporary file in the folder of `path`, flushes it to the disk,
// gives it the permissions of the file it replaces (0644 for a new file), renames it over
// `path` and flushes the folder. On failure the temporary file is removed and `path` is
// untouched; the error names what failed.
Result<void> writeAtomically(const std::string& path, std::string_view contents);

}  // namespace quorvik::file
