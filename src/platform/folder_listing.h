// A folder's entries read one at a time, so that a caller can spread a large folder over
// many turns of the main loop. An entry is a folder only when it is one itself: a symbolic
// link to a folder is not.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <dirent.h>

#include "core/base/result.h"

namespace quorvik::platform {

class FolderListing {
  public:
    struct Entry {
        std::string name;
        bool isFolder = false;
    };

    // Opens the folder at the path. A symbolic link there is followed only when asked:
    // a link inside a tree must not lead the walk out of it or round in a loop.
    static Result<FolderListing> open(const std::string& path, bool followLink);

    // The next entry other than "." and ".."; none at the end, or when reading fails.
    std::optional<Entry> next();

  private:
    struct CloseDirectory {
        void operator()(DIR* directory) const { ::closedir(directory); }
    };
    explicit FolderListing(DIR* directory) : directory_(directory) {}

    std::unique_ptr<DIR, CloseDirectory> directory_;
};

}  // namespace quorvik::platform
