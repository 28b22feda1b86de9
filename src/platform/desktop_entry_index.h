// The desktop entries of the applications folders (.desktop files of Type=Application),
// looked up by the names a running application goes by, so that it can be shown with its
// entry's name.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvik::platform {

struct DesktopEntry {
    std::string id;  // "org.gnome.TextEditor"; "kde/foo.desktop" in a folder is "kde-foo"
    std::string path;
    std::string name;  // in the current language; empty when the entry has none
};

// The names a running application goes by; empty when unknown.
struct ApplicationNames {
    std::string instance{};  // WM_CLASS: the instance name, then the class name
    std::string className{};
    std::string executable{};  // the file name of the process's program
};

class DesktopEntryIndex {
  public:
    using Clock = std::chrono::steady_clock;
    // Looking costs a stat of every folder: often enough to notice an installation soon.
    static constexpr std::chrono::seconds kRefreshInterval{1};

    // Reads the entries again when the XDG data folders are others than last time or one
    // of their applications folders (or of its subfolders) was modified since; looks at
    // most once per kRefreshInterval. A program's entry is installed or removed by adding
    // or renaming a file, which changes its folder's modification time. Whether the entries
    // were read again.
    bool refresh(Clock::time_point now);

    // The entry whose StartupWMClass equals the class or instance name, else whose id
    // equals one of them ignoring case, else whose Exec program has the executable's name;
    // none when no entry matches.
    const DesktopEntry* match(const ApplicationNames& names) const;

  private:
    using Lookup = std::unordered_map<std::string, size_t>;

    // A folder as it was when the entries were read: its modification time, none if
    // missing.
    struct FolderStamp {
        std::filesystem::path path;
        std::optional<std::filesystem::file_time_type> modified;
        bool operator==(const FolderStamp&) const = default;
    };
    static FolderStamp stampOf(const std::filesystem::path& folder);

    const DesktopEntry* find(const Lookup& lookup, const std::string& key) const;
    void read(std::vector<std::filesystem::path> folders);
    std::vector<std::pair<std::string, std::filesystem::path>> entryFilesIn(
        const std::filesystem::path& folder);
    void add(std::string id, const std::filesystem::path& path);

    std::vector<DesktopEntry> entries_;
    Lookup byStartupWMClass_;
    Lookup byLowercaseId_;
    Lookup byExecProgram_;
    std::vector<std::filesystem::path> folders_;
    std::vector<FolderStamp> stamps_;
    std::optional<Clock::time_point> lastLook_;
};

}  // namespace quorvik::platform
