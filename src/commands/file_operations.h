// The file operations of the path command: tests, move, copy, remove, folder creation and
// folder listings. Each reports only whether it worked; paths are used as given (a
// relative one against the current folder), an empty path or one holding a NUL never works.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvik::commands {

// Whether a file or folder is there, and whether it is a folder; a link counts as what it
// leads to, so a broken link is nothing.
bool fileExists(const std::string& path);
bool isDirectory(const std::string& path);

// Moves the file, folder or link to the destination, which must not exist; across file
// systems by copying and then removing the original.
bool moveItem(const std::string& from, const std::string& to);

// Copies the file, link (as a link) or folder with its contents to the destination, which
// must not exist, nor lie inside the folder copied. A copy that fails half-way is removed.
bool copyItem(const std::string& from, const std::string& to);

// Removes the file, link or folder with its contents; false when nothing was there.
bool removeItem(const std::string& path);

// Creates the folder and the folders missing above it; a folder already there is success,
// anything else in the way failure.
bool createDirectory(const std::string& path);

// The names of the folder's entries, hidden ones too, in the file system's order; none
// when the folder cannot be read.
std::optional<std::vector<std::string>> directoryEntryNames(const std::string& folder);

struct ListingOptions {
    bool skipsHiddenFiles = false;
    bool foldersOnly = false;
    bool filesOnly = false;  // wins over foldersOnly
    bool operator==(const ListingOptions&) const = default;
};

// The options named anywhere in a text, in any letter case: "skipshiddenfiles",
// "dironly" or "folderonly", "fileonly".
ListingOptions listingOptionsIn(std::string_view text);

// The full paths (the folder's path joined with each name) of the folder's entries that the
// options keep, in the file system's order; empty when the folder cannot be read. Hidden
// entries are those whose name starts with "." and those named in the folder's ".hidden"
// file. An entry is a folder by its own kind: a link to a folder counts as a file.
std::vector<std::string> directoryEntryPaths(const std::string& folder, ListingOptions options);

}  // namespace quorvik::commands
