#include "platform/desktop_entry_index.h"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include <glib.h>

#include "platform/desktop_entries.h"

namespace quorvik::platform {

namespace fs = std::filesystem;

namespace {

std::string asciiLowercase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = g_ascii_tolower(c);
    return lower;
}

}  // namespace

bool DesktopEntryIndex::refresh(Clock::time_point now) {
    if (lastLook_ && now - *lastLook_ < kRefreshInterval) return false;
    lastLook_ = now;
    std::vector<fs::path> folders;
    for (const fs::path& data : xdgDataFolders())
        folders.push_back(data / "applications");
    if (folders == folders_ && std::all_of(stamps_.begin(), stamps_.end(), [](auto& stamp) {
            return stampOf(stamp.path) == stamp;
        })) {
        return false;
    }
    read(std::move(folders));
    return true;
}

const DesktopEntry* DesktopEntryIndex::match(const ApplicationNames& names) const {
    for (const std::string* name : {&names.className, &names.instance}) {
        if (const DesktopEntry* entry = find(byStartupWMClass_, *name)) return entry;
    }
    for (const std::string* name : {&names.className, &names.instance}) {
        if (const DesktopEntry* entry = find(byLowercaseId_, asciiLowercase(*name))) return entry;
    }
    return find(byExecProgram_, names.executable);
}

DesktopEntryIndex::FolderStamp DesktopEntryIndex::stampOf(const fs::path& folder) {
    std::error_code error;
    const fs::file_time_type modified = fs::last_write_time(folder, error);
    return {folder, error ? std::nullopt : std::optional(modified)};
}

const DesktopEntry* DesktopEntryIndex::find(const Lookup& lookup, const std::string& key) const {
    if (key.empty()) return nullptr;
    const auto found = lookup.find(key);
    return found == lookup.end() ? nullptr : &entries_[found->second];
}

// An entry of a more important folder hides the entries with its id in the others, and a
// Hidden one counts as deleted. Within a folder, entries go by id; the first entry to claim
// a StartupWMClass, id or program keeps it.
void DesktopEntryIndex::read(std::vector<fs::path> folders) {
    entries_.clear();
    byStartupWMClass_.clear();
    byLowercaseId_.clear();
    byExecProgram_.clear();
    stamps_.clear();
    std::unordered_set<std::string> seenIds;
    for (const fs::path& folder : folders) {
        for (auto& [id, path] : entryFilesIn(folder)) {
            if (!seenIds.insert(id).second) continue;
            add(std::move(id), path);
        }
    }
    folders_ = std::move(folders);
}

// The .desktop files under a folder and its subfolders by id without the extension,
// stamping each folder.
std::vector<std::pair<std::string, fs::path>> DesktopEntryIndex::entryFilesIn(
    const fs::path& folder) {
    constexpr std::string_view kExtension = ".desktop";
    std::vector<std::pair<std::string, fs::path>> files;
    stamps_.push_back(stampOf(folder));
    for (DesktopEntryFile& file : desktopEntryFilesIn(folder, [this](const fs::path& subfolder) {
             stamps_.push_back(stampOf(subfolder));
         })) {
        file.id.resize(file.id.size() - kExtension.size());
        files.emplace_back(std::move(file.id), std::move(file.path));
    }
    std::sort(files.begin(), files.end());
    return files;
}

void DesktopEntryIndex::add(std::string id, const fs::path& path) {
    const KeyFilePointer file = readDesktopEntry(path);
    if (!file) return;
    if (desktopEntryFlag(file.get(), "Hidden") ||
        desktopEntryText(file.get(), "Type", false) != "Application")
        return;
    const size_t index = entries_.size();
    byLowercaseId_.try_emplace(asciiLowercase(id), index);
    if (std::string wmClass = desktopEntryText(file.get(), "StartupWMClass", false);
        !wmClass.empty())
        byStartupWMClass_.try_emplace(std::move(wmClass), index);
    if (std::string program = desktopEntryProgram(file.get()); !program.empty())
        byExecProgram_.try_emplace(std::move(program), index);
    entries_.push_back({std::move(id), path.string(), desktopEntryText(file.get(), "Name", true)});
}

}  // namespace quorvik::platform
