#include "platform/folder_listing.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

#include "core/base/file_descriptor.h"

namespace quorvik::platform {

Result<FolderListing> FolderListing::open(const std::string& path, bool followLink) {
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    FileDescriptor folder(::open(path.c_str(), flags));
    if (!folder.valid()) return fail("cannot read " + path + ": " + std::strerror(errno));
    DIR* directory = ::fdopendir(folder.get());
    if (!directory) return fail("cannot read " + path + ": " + std::strerror(errno));
    // The directory stream owns the descriptor from here on.
    folder.release();
    return FolderListing(directory);
}

std::optional<FolderListing::Entry> FolderListing::next() {
    while (const dirent* entry = ::readdir(directory_.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool isFolder = entry->d_type == DT_DIR;
        // Some file systems leave the type out; ask without following a link.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status;
            isFolder = ::fstatat(::dirfd(directory_.get()), entry->d_name, &status,
                                 AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISDIR(status.st_mode);
        }
        return Entry{std::string(name), isFolder};
    }
    return std::nullopt;
}

}  // namespace quorvik::platform
