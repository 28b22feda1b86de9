#include "platform/desktop/x11_workspace.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <glib-unix.h>
#include <glib.h>

#include "platform/desktop/x11_display.h"
#include "platform/desktop_entry_index.h"
#include "platform/glib_handles.h"

namespace quorvik::platform::desktop {

namespace fs = std::filesystem;

namespace {

// ---- Reading window properties ----

struct Atoms {
    Atom clientList = None;
    Atom activeWindow = None;
    Atom wmPid = None;
};

// A property's items, when they have the width the container's items stand for: 8 bits
// for text (STRING, UTF8_STRING...), 32 for windows and cardinals, which Xlib hands out as
// C longs. Empty when the property is missing or has another width. At most maxLength
// 32-bit units are read, the unit X counts in.
template <typename Items>
Items readProperty(Display* display, Window window, Atom property, long maxLength) {
    using Item = typename Items::value_type;
    static_assert(std::is_same_v<Item, char> || std::is_same_v<Item, unsigned long>);
    constexpr int kFormat = std::is_same_v<Item, char> ? 8 : 32;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* raw = nullptr;
    const int status =
        XGetWindowProperty(display, window, property, 0, maxLength, False, AnyPropertyType, &type,
                           &format, &count, &remaining, &raw);
    const XMemory<unsigned char> owned(raw);
    if (status != Success || format != kFormat || !raw) return {};
    const auto* items = reinterpret_cast<const Item*>(raw);
    return Items(items, items + count);
}

// The items of a 32-bit property: windows, cardinals.
using LongItems = std::vector<unsigned long>;
constexpr long kMaxTextLength = 1024;  // 4 KiB: names and host names are far shorter

// What a window tells about the application that owns it.
struct WindowFacts {
    int64_t pid = 0;  // _NET_WM_PID; 0 when absent
    ApplicationNames names;
    std::string machine;  // WM_CLIENT_MACHINE, when it is another machine than this

    // Windows of one process belong to one application. Without a process id, windows of
    // one class do; a window with neither stands alone.
    std::string applicationKey(Window window) const {
        if (pid > 0) return "pid " + std::to_string(pid) + " on " + machine;
        if (!names.className.empty()) return "class " + names.className;
        return "window " + std::to_string(window);
    }
};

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

// The facts of a window; none when the window is gone.
std::optional<WindowFacts> readWindowFacts(Display* display, Window window, const Atoms& atoms,
                                           ErrorTrap& trap) {
    trap.takeCaught();
    WindowFacts facts;
    const auto pid = readProperty<LongItems>(display, window, atoms.wmPid, 1);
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

RunningApplication describe(const WindowFacts& facts, const DesktopEntry* entry) {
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

}  // namespace

// ---- The workspace ----

struct X11Workspace::State {
    DisplayPointer display;
    Window root = None;
    Atoms atoms;
    // Declared after the display, so that it is removed from the loop before the display
    // closes.
    SourceId connectionWatch;

    // The client list without the windows that are gone, and what each window told.
    std::vector<Window> clients;
    std::unordered_map<Window, WindowFacts> facts;
    Window activeWindow = None;
    // An active window outside the client list (a dialog, say): whose process it is.
    std::optional<WindowFacts> activeOutsideList;

    DesktopEntryIndex entries;
    std::vector<RunningApplication> applications;
    bool applicationsStale = true;

    // Reads the client list and the active window, and the facts of windows not seen
    // before.
    void readWindows() {
        constexpr long kMaxClients = 65536;
        Display* x = display.get();
        ErrorTrap trap(x);
        const auto listed = readProperty<LongItems>(x, root, atoms.clientList, kMaxClients);
        const auto active = readProperty<LongItems>(x, root, atoms.activeWindow, 1);
        activeWindow = active.empty() ? None : Window(active[0]);

        std::unordered_map<Window, WindowFacts> known = std::move(facts);
        facts.clear();
        clients.clear();
        for (const unsigned long item : listed) {
            const Window window = item;
            if (window == None || facts.contains(window)) continue;
            std::optional<WindowFacts> read;
            if (auto found = known.find(window); found != known.end()) {
                read = std::move(found->second);
            } else {
                read = readWindowFacts(x, window, atoms, trap);
            }
            if (!read) continue;  // destroyed while still listed
            facts.emplace(window, std::move(*read));
            clients.push_back(window);
        }
        activeOutsideList.reset();
        if (activeWindow != None && !facts.contains(activeWindow))
            activeOutsideList = readWindowFacts(x, activeWindow, atoms, trap);
        applicationsStale = true;
    }

    // Handles the events that arrived, reading the windows again after the client list or
    // the active window changed, until no event is left: reading may bring new events into
    // Xlib's queue, where the connection's descriptor no longer shows them.
    void processEvents() {
        Display* x = display.get();
        for (;;) {
            bool changed = false;
            while (XPending(x) > 0) {
                XEvent event;
                XNextEvent(x, &event);
                if (event.type == PropertyNotify && event.xproperty.window == root &&
                    (event.xproperty.atom == atoms.clientList ||
                     event.xproperty.atom == atoms.activeWindow)) {
                    changed = true;
                }
            }
            if (!changed) return;
            readWindows();
        }
    }

    void describeApplications() {
        applications.clear();
        std::unordered_map<std::string, size_t> byKey;
        for (const Window window : clients) {
            const WindowFacts& windowFacts = facts.at(window);
            const auto [slot, added] =
                byKey.try_emplace(windowFacts.applicationKey(window), applications.size());
            if (added)
                applications.push_back(describe(windowFacts, entries.match(windowFacts.names)));
            if (window == activeWindow) applications[slot->second].active = true;
        }
        if (activeOutsideList) {
            const auto slot = byKey.find(activeOutsideList->applicationKey(activeWindow));
            if (slot != byKey.end()) applications[slot->second].active = true;
        }
        applicationsStale = false;
    }

    static gboolean onConnectionReadable(gint, GIOCondition, gpointer data) {
        static_cast<State*>(data)->processEvents();
        return G_SOURCE_CONTINUE;
    }
};

Result<std::unique_ptr<X11Workspace>> X11Workspace::open(const std::string& displayName) {
    DisplayPointer display = TRY(openDisplay(displayName));
    auto state = std::make_unique<State>();
    Display* x = display.get();
    state->display = std::move(display);
    state->root = DefaultRootWindow(x);
    std::array<char*, 3> names{const_cast<char*>("_NET_CLIENT_LIST"),
                               const_cast<char*>("_NET_ACTIVE_WINDOW"),
                               const_cast<char*>("_NET_WM_PID")};
    std::array<Atom, 3> atoms{};
    if (!XInternAtoms(x, names.data(), int(names.size()), False, atoms.data()))
        return fail("the X server did not name the window manager's properties");
    state->atoms = {atoms[0], atoms[1], atoms[2]};

    // Listen before the first reading, so that no change falls between the two.
    XSelectInput(x, state->root, PropertyChangeMask);
    state->readWindows();
    state->processEvents();
    state->connectionWatch = SourceId(
        g_unix_fd_add(ConnectionNumber(x), G_IO_IN, &State::onConnectionReadable, state.get()));
    return std::unique_ptr<X11Workspace>(new X11Workspace(std::move(state)));
}

bool X11Workspace::activateApplication(int64_t processIdentifier) {
    State& state = *state_;
    state.processEvents();
    Window target = None;
    for (const Window window : state.clients) {
        if (state.facts.at(window).pid == processIdentifier && processIdentifier > 0)
            target = window;
    }
    if (target == None) return false;
    if (target == state.activeWindow) return true;
    Display* x = state.display.get();
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = target;
    message.xclient.message_type = state.atoms.activeWindow;
    message.xclient.format = 32;
    message.xclient.data.l[0] = 2;  // the request comes from a pager-like tool: obey it
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, state.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XFlush(x);
    constexpr auto kPatience = std::chrono::milliseconds(500);
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < end) {
        const auto active = readProperty<LongItems>(x, state.root, state.atoms.activeWindow, 1);
        if (!active.empty() && Window(active[0]) == target) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    state.processEvents();
    return true;
}

X11Workspace::X11Workspace(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11Workspace::~X11Workspace() = default;

std::vector<RunningApplication> X11Workspace::runningApplications() const {
    if (state_->entries.refresh(DesktopEntryIndex::Clock::now())) state_->applicationsStale = true;
    if (state_->applicationsStale) state_->describeApplications();
    return state_->applications;
}

}  // namespace quorvik::platform::desktop
