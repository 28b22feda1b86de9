// Reading the desktop's application entries (.desktop files) and where they live, shared
// by the pictures (application icons) and the desktop's list of running applications.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/glib_handles.h"

namespace quorvik::platform {

// The XDG data folders, the most important first: $XDG_DATA_HOME (else ~/.local/share),
// then each absolute folder of $XDG_DATA_DIRS (else /usr/local/share and /usr/share). Read
// on every call, so that a changed environment counts.
std::vector<std::filesystem::path> xdgDataFolders();

// A .desktop file under an applications folder, and its desktop file id: its path below
// the folder with each '/' as '-' ("kde/foo.desktop" is "kde-foo.desktop").
struct DesktopEntryFile {
    std::filesystem::path path;
    std::string id;
};

// The .desktop files under an applications folder and its subfolders, in no particular
// order; each subfolder met goes to visitSubfolder, when there is one. A folder that is
// missing or cannot be read has none.
std::vector<DesktopEntryFile> desktopEntryFilesIn(
    const std::filesystem::path& folder,
    const std::function<void(const std::filesystem::path&)>& visitSubfolder = {});

// The entry's key file, or none when it cannot be read or has no [Desktop Entry] group.
KeyFilePointer readDesktopEntry(const std::filesystem::path& path);

// A string of the [Desktop Entry] group (in the current language when localised); empty
// when absent.
std::string desktopEntryText(GKeyFile* file, const char* key, bool localised);
// A boolean of the group; false when absent or not a boolean.
bool desktopEntryFlag(GKeyFile* file, const char* key);
// The file name of the program the Exec line starts, past an "env VAR=value" prefix.
std::string desktopEntryProgram(GKeyFile* file);

}  // namespace quorvik::platform
