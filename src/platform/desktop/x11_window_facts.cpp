#include "platform/desktop/x11_window_facts.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include <X11/Xatom.h>
#include <glib.h>

namespace quorvik::platform::desktop {

namespace fs = std::filesystem;

namespace {

// Whether a window's process runs on this machine, so that /proc tells about it. Windows
// that do not say where they run are taken to be local.
bool runsHere(const std::string& machine) {
    const std::string_view host = g_get_host_name();
    return machine.empty() ||
           (machine.size() == host.size() &&
            g_ascii_strncasecmp(machine.data(), host.data(), host.size()) == 0) ||
           machine == "localhost";
}

// The file name of the program a process runs. A process of another user hides its
// executable; its command name (at most 15 bytes) is public and stands in for it.
std::string executableName(int64_t pid) {
    const fs::path process = fs::path("/proc") / std::to_string(pid);
    std::error_code error;
    const fs::path program = fs::read_symlink(process / "exe", error);
    if (!error) {
        std::string name = program.filename().string();
        // The kernel marks a program whose file was replaced or removed since it started.
        constexpr std::string_view kDeleted = " (deleted)";
        if (name.ends_with(kDeleted)) name.resize(name.size() - kDeleted.size());
        if (!name.empty()) return name;
    }
    std::ifstream command(process / "comm");
    std::string name;
    std::getline(command, name);
    return name;
}

}  // namespace

std::string WindowFacts::applicationKey(Window window) const {
    if (pid > 0) return "pid " + std::to_string(pid) + " on " + machine;
    if (!names.className.empty()) return "class " + names.className;
    return "window " + std::to_string(window);
}

std::optional<WindowFacts> readWindowFacts(Display* display, Window window, Atom wmPid,
                                           ErrorTrap& trap) {
    trap.takeCaught();
    WindowFacts facts;
    const auto pid = readProperty<LongItems>(display, window, wmPid, 1);
    // Process ids are positive 32-bit numbers; anything else is no process id at all.
    if (!pid.empty() && pid[0] > 0 && pid[0] <= 0x7fffffff) facts.pid = int64_t(pid[0]);
    // WM_CLASS is the instance name and the class name, each ended by a NUL.
    const std::string wmClass =
        readProperty<std::string>(display, window, XA_WM_CLASS, kMaxTextLength);
    const size_t end = wmClass.find('\0');
    facts.names.instance = wmClass.substr(0, end);
    if (end != std::string::npos) {
        const std::string rest = wmClass.substr(end + 1);
        facts.names.className = rest.substr(0, rest.find('\0'));
    }
    const std::string machine =
        readProperty<std::string>(display, window, XA_WM_CLIENT_MACHINE, kMaxTextLength);
    if (trap.takeCaught()) return std::nullopt;
    if (!runsHere(machine)) {
        facts.machine = machine;
    } else if (facts.pid > 0) {
        facts.names.executable = executableName(facts.pid);
    }
    return facts;
}

RunningApplication describeApplication(const WindowFacts& facts, const DesktopEntry* entry) {
    RunningApplication application;
    application.processIdentifier = facts.pid;
    for (const std::string* name : {entry ? &entry->name : nullptr, &facts.names.className,
                                    &facts.names.instance, &facts.names.executable}) {
        if (name && !name->empty()) {
            application.localizedName = *name;
            break;
        }
    }
    if (entry) {
        application.bundleIdentifier = entry->id;
        application.bundlePath = entry->path;
    }
    return application;
}

}  // namespace quorvik::platform::desktop
