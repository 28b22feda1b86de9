#include "app/install_tool.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/base/ascii.h"
#include "core/base/result.h"
#include "core/bundle/bundle.h"
#include "core/bundle/desktop_entry.h"
#include "core/file/atomic_write.h"

extern char** environ;

namespace quorvik::app {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "usage: quorvik install BUNDLE [--uninstall]\n"
    "\n"
    "Writes the desktop entry $XDG_DATA_HOME/applications/IDENTIFIER.desktop (by default\n"
    "under ~/.local/share), through which the desktop starts the program in BUNDLE and opens\n"
    "the URLs of its schemes and the documents of its types with it, and prints its path.\n"
    "--uninstall removes the program's entries instead. update-desktop-database runs\n"
    "afterwards when it is installed.\n";

constexpr std::string_view kBundleKey = "X-Quorvik-Bundle";
constexpr std::string_view kUpdateProgram = "update-desktop-database";

void warn(std::string_view message) {
    std::cerr << "quorvik install: " << message << "\n";
}

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// A URL scheme: a letter, then letters, digits, "+", "-" and ".".
bool isUrlScheme(std::string_view scheme) {
    if (scheme.empty() || !isAsciiLetter(scheme[0])) return false;
    for (char c : scheme) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

// A MIME type without parameters: two tokens joined by "/".
bool isMimeType(std::string_view type) {
    constexpr std::string_view kSpecials = "()<>@,;:\\\"/[]?= ";
    const size_t slash = type.find('/');
    if (slash == 0 || slash == std::string_view::npos || slash + 1 == type.size()) return false;
    for (size_t i = 0; i < type.size(); ++i) {
        const unsigned char c = type[i];
        if (i == slash) continue;
        if (isControl(c) || c >= 0x80 || kSpecials.find(char(c)) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// The MimeType list: the scheme handlers, then the document types, lower-cased and each
// once. Entries that are no scheme or MIME type are left out with a warning, as the
// desktop could not match them anyway.
std::vector<std::string> mimeTypes(const core::Bundle& bundle) {
    std::vector<std::string> types;
    std::set<std::string> seen;
    auto add = [&](std::string type) {
        if (seen.insert(type).second) types.push_back(std::move(type));
    };
    for (const std::string& scheme : bundle.urlSchemes) {
        if (isUrlScheme(scheme)) {
            add("x-scheme-handler/" + asciiLowered(scheme));
        } else {
            warn("leaving out the URL scheme \"" + core::desktopEntryValue(scheme) +
                 "\": it is no scheme");
        }
    }
    for (const std::string& type : bundle.documentMimeTypes) {
        if (isMimeType(type)) {
            add(asciiLowered(type));
        } else {
            warn("leaving out the document type \"" + core::desktopEntryValue(type) +
                 "\": it is no MIME type");
        }
    }
    return types;
}

// The name as the entry shows it: the bundle's name, with control characters that have no
// escape as spaces, or the identifier when the name is empty.
std::string displayName(const core::Bundle& bundle) {
    std::string name = bundle.name.empty() ? bundle.identifier : bundle.name;
    for (char& c : name) {
        if (isControl(c) && c != '\t' && c != '\n' && c != '\r') c = ' ';
    }
    return name;
}

Result<std::string> desktopEntry(const core::Bundle& bundle, const std::string& executable) {
    for (const std::string* path : {&executable, &bundle.path}) {
        if (!core::fitsDesktopEntryValue(*path)) {
            return fail(*path +
                        " cannot be written into a desktop entry: it is not UTF-8 or "
                        "holds a control character");
        }
    }
    std::string entry = "[Desktop Entry]\nType=Application\n";
    entry += "Name=" + core::desktopEntryValue(displayName(bundle)) + "\n";
    entry += "Exec=" +
             core::desktopEntryValue(core::desktopEntryExecArgument(executable) + " run " +
                                     core::desktopEntryExecArgument(bundle.path) + " %U") +
             "\n";
    entry += "NoDisplay=false\nTerminal=false\nStartupNotify=false\n";
    const std::vector<std::string> types = mimeTypes(bundle);
    if (!types.empty()) {
        entry += "MimeType=";
        for (const std::string& type : types)
            entry += type + ";";
        entry += "\n";
    }
    entry += std::string(kBundleKey) + "=" + core::desktopEntryValue(bundle.path) + "\n";
    return entry;
}

// The desktop's data folder: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share.
Result<fs::path> dataHome() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome);
    // Only an explicit home: an entry written to a guessed one would surprise.
    const char* home = std::getenv("HOME");
    if (!home || !fs::path(home).is_absolute()) {
        return fail("cannot find the home folder: HOME is not an absolute path");
    }
    return fs::path(home) / ".local" / "share";
}

// The entry's file name: the identifier with "/" (and characters no file name should hold)
// as "-", so the file always lies in the applications folder.
std::string entryFileName(std::string_view identifier) {
    std::string name(identifier);
    for (char& c : name) {
        if (c == '/' || isControl(c)) c = '-';
    }
    return name + ".desktop";
}

Result<std::string> thisExecutable() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) return fail("cannot find the quorvik executable: " + error.message());
    return executable.string();
}

// A bundle path the way readBundle makes it, for a bundle that cannot be read any more.
std::string absoluteBundlePath(std::string_view path) {
    std::error_code error;
    fs::path folder = fs::absolute(fs::path(path), error).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    return folder.string();
}

// The entries in the folder that name the bundle path in their X-Quorvik-Bundle line.
std::vector<fs::path> entriesOfBundle(const fs::path& folder, const std::string& bundlePath) {
    std::vector<fs::path> entries;
    const std::string wanted = std::string(kBundleKey) + "=" + core::desktopEntryValue(bundlePath);
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() != ".desktop" || !it->is_regular_file(error)) continue;
        std::ifstream file(it->path());
        for (std::string line; std::getline(file, line);) {
            if (line == wanted) {
                entries.push_back(it->path());
                break;
            }
        }
    }
    return entries;
}

class SpawnFileActions {
  public:
    SpawnFileActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

// The program's path in $PATH, if it is there.
std::optional<std::string> findInPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        if (!folder.empty()) {
            const std::string candidate = std::string(folder) + "/" + std::string(program);
            std::error_code error;
            if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        if (colon == std::string_view::npos) return std::nullopt;
        folders.remove_prefix(colon + 1);
    }
}

// Lets the desktop's cache of MIME type handlers know about the change. The entry works
// without it once the desktop reads the folder again, so its absence or failure is only
// reported.
void updateDesktopDatabase(const fs::path& folder) {
    const std::optional<std::string> program = findInPath(kUpdateProgram);
    if (!program) {
        warn(std::string(kUpdateProgram) + " is not installed; the desktop sees the change " +
             "when it next reads " + folder.string());
        return;
    }
    SpawnFileActions actions;
    // Its output goes to standard error: standard output carries only the paths.
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), STDERR_FILENO, STDOUT_FILENO);
    const std::string folderText = folder.string();
    char* const argv[] = {const_cast<char*>(program->c_str()),
                          const_cast<char*>(folderText.c_str()), nullptr};
    pid_t pid = 0;
    if (const int error =
            posix_spawn(&pid, program->c_str(), actions.get(), nullptr, argv, environ);
        error != 0) {
        warn("cannot run " + *program + ": " + std::strerror(error));
        return;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            warn("cannot wait for " + *program + ": " + std::strerror(errno));
            return;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    warn(std::string(kUpdateProgram) + " " + folderText + " failed (" +
         (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                            : "signal " + std::to_string(WTERMSIG(status))) +
         "); the desktop sees the change when it next reads the folder");
}

int install(const std::string& bundlePath) {
    const Result<core::Bundle> bundle = core::readBundle(bundlePath);
    if (!bundle) {
        warn(bundle.error().message);
        return 1;
    }
    const Result<std::string> executable = thisExecutable();
    if (!executable) {
        warn(executable.error().message);
        return 1;
    }
    const Result<fs::path> home = dataHome();
    if (!home) {
        warn(home.error().message);
        return 1;
    }
    const Result<std::string> entry = desktopEntry(*bundle, *executable);
    if (!entry) {
        warn(entry.error().message);
        return 1;
    }
    const fs::path folder = *home / "applications";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        warn("cannot create " + folder.string() + ": " + error.message());
        return 1;
    }
    const fs::path path = folder / entryFileName(bundle->identifier);
    if (Result<void> written = file::writeAtomically(path.string(), *entry); !written) {
        warn(written.error().message);
        return 1;
    }
    std::cout << path.string() << "\n";
    updateDesktopDatabase(folder);
    return 0;
}

// Removes the entry named after the bundle's identifier and every entry that names the
// bundle's folder; the latter finds the entries of a bundle that was deleted or whose
// identifier changed since it was installed.
int uninstall(const std::string& bundlePath) {
    const Result<fs::path> home = dataHome();
    if (!home) {
        warn(home.error().message);
        return 1;
    }
    const fs::path folder = *home / "applications";
    const Result<core::Bundle> bundle = core::readBundle(bundlePath);
    std::vector<fs::path> entries =
        entriesOfBundle(folder, bundle ? bundle->path : absoluteBundlePath(bundlePath));
    std::error_code error;
    if (bundle) {
        const fs::path named = folder / entryFileName(bundle->identifier);
        if (fs::symlink_status(named, error).type() != fs::file_type::not_found &&
            std::find(entries.begin(), entries.end(), named) == entries.end()) {
            entries.push_back(named);
        }
    }
    if (entries.empty()) {
        warn(bundle ? "no desktop entry of " + bundle->path + " in " + folder.string()
                    : bundle.error().message + ", and no desktop entry in " + folder.string() +
                          " names it");
        return 1;
    }
    int status = 0;
    for (const fs::path& entry : entries) {
        if (fs::remove(entry, error)) {
            std::cout << entry.string() << "\n";
        } else if (error) {
            warn("cannot remove " + entry.string() + ": " + error.message());
            status = 1;
        }
    }
    updateDesktopDatabase(folder);
    return status;
}

bool isHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

}  // namespace

int runInstallTool(std::span<const std::string_view> arguments) {
    if (arguments.size() == 1 && isHelp(arguments[0])) {
        std::cout << kUsage;
        return 0;
    }
    std::optional<std::string_view> bundle;
    bool remove = false, optionsEnded = false;
    for (const std::string_view argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument == "--uninstall") {
            remove = true;
        } else if (!optionsEnded && argument.starts_with("-") && argument.size() > 1) {
            std::cerr << "quorvik install: unknown option '" << argument << "'\n" << kUsage;
            return 2;
        } else if (bundle) {
            std::cerr << "quorvik install: more than one bundle\n" << kUsage;
            return 2;
        } else {
            bundle = argument;
        }
    }
    if (!bundle) {
        std::cerr << kUsage;
        return 2;
    }
    return remove ? uninstall(std::string(*bundle)) : install(std::string(*bundle));
}

}  // namespace quorvik::app
