#include "platform/desktop_entries.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace quorvik::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDesktopGroup = G_KEY_FILE_DESKTOP_GROUP;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::vector<fs::path> xdgDataFolders() {
    std::vector<fs::path> folders;
    const fs::path dataHome = environment("XDG_DATA_HOME");
    if (dataHome.is_absolute()) {
        folders.push_back(dataHome);
    } else {
        std::string home = environment("HOME");
        if (home.empty()) home = g_get_home_dir();
        folders.push_back(fs::path(home) / ".local" / "share");
    }
    std::string dataDirs = environment("XDG_DATA_DIRS");
    if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
    std::string_view rest = dataDirs;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const fs::path folder = rest.substr(0, colon);
        if (folder.is_absolute()) folders.push_back(folder);  // relative entries are invalid
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return folders;
}

std::vector<DesktopEntryFile> desktopEntryFilesIn(
    const fs::path& folder, const std::function<void(const fs::path&)>& visitSubfolder) {
    std::vector<DesktopEntryFile> files;
    std::error_code error;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied,
                                          error);
    for (const fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
        const fs::path& path = walk->path();
        std::error_code typeError;
        if (walk->is_directory(typeError)) {
            if (visitSubfolder) visitSubfolder(path);
            continue;
        }
        if (path.extension() != ".desktop" || !walk->is_regular_file(typeError)) continue;
        std::string id = path.lexically_relative(folder).string();
        std::replace(id.begin(), id.end(), '/', '-');
        files.push_back({path, std::move(id)});
    }
    return files;
}

KeyFilePointer readDesktopEntry(const fs::path& path) {
    KeyFilePointer file(g_key_file_new());
    ErrorSlot failure;
    // Without G_KEY_FILE_KEEP_TRANSLATIONS GLib keeps the current language's values only,
    // which is all the localised look-ups need.
    if (!g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_NONE, failure.out()) ||
        !g_key_file_has_group(file.get(), kDesktopGroup)) {
        return nullptr;
    }
    return file;
}

std::string desktopEntryText(GKeyFile* file, const char* key, bool localised) {
    ErrorSlot failure;
    TextPointer value(
        localised ? g_key_file_get_locale_string(file, kDesktopGroup, key, nullptr, failure.out())
                  : g_key_file_get_string(file, kDesktopGroup, key, failure.out()));
    return value ? std::string(value.get()) : std::string();
}

bool desktopEntryFlag(GKeyFile* file, const char* key) {
    ErrorSlot failure;
    const bool value = g_key_file_get_boolean(file, kDesktopGroup, key, failure.out());
    return value && !failure;
}

std::string desktopEntryProgram(GKeyFile* file) {
    const std::string exec = desktopEntryText(file, "Exec", false);
    if (exec.empty()) return {};
    int count = 0;
    gchar** arguments = nullptr;
    ErrorSlot failure;
    const bool parsed = g_shell_parse_argv(exec.c_str(), &count, &arguments, failure.out());
    const TextListPointer owned(arguments);
    if (!parsed) return {};
    int first = 0;
    if (count > 0 && fs::path(arguments[0]).filename() == "env") {
        first = 1;
        while (first < count &&
               std::string_view(arguments[first]).find('=') != std::string_view::npos) {
            ++first;
        }
    }
    return first < count ? fs::path(arguments[first]).filename().string() : std::string();
}

}  // namespace quorvik::platform
