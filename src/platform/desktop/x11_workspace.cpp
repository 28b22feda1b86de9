#include "platform/desktop/x11_workspace.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <glib-unix.h>
#include <glib.h>

#include "platform/desktop_entries.h"
#include "platform/glib_handles.h"

namespace quorvik::platform::desktop {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// ---- Owners of X11 resources ----

struct DisplayClose {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPointer = std::unique_ptr<Display, DisplayClose>;

struct XFreeMemory {
    void operator()(void* memory) const { XFree(memory); }
};
template <typename T>
using XMemory = std::unique_ptr<T, XFreeMemory>;

// Catches the protocol errors of one connection while it lives, so that reading a window
// that was destroyed a moment ago (BadWindow) is an answer rather than Xlib's default of
// ending the process. Xlib has a single process-wide error handler that takes no user data,
// so the trap that is current on this thread is found through a thread-local pointer.
// Errors of other connections go to the handler that was installed before.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display) : display_(display), outer_(current_) {
        current_ = this;
        previous_ = XSetErrorHandler(&ErrorTrap::handle);
    }
    ~ErrorTrap() {
        XSetErrorHandler(previous_);
        current_ = outer_;
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Whether an error arrived since the last call. Only requests that wait for their
    // reply report their errors in time for this; the reads here all do.
    bool takeCaught() { return std::exchange(caught_, false); }

  private:
    static int handle(Display* display, XErrorEvent* event) {
        for (ErrorTrap* trap = current_; trap; trap = trap->outer_) {
            if (trap->display_ == display) {
                trap->caught_ = true;
                return 0;
            }
        }
        ErrorTrap* outermost = current_;
        while (outermost && outermost->outer_)
            outermost = outermost->outer_;
        return outermost && outermost->previous_ ? outermost->previous_(display, event) : 0;
    }

    static thread_local ErrorTrap* current_;
    Display* display_;
    ErrorTrap* outer_;
    XErrorHandler previous_ = nullptr;
    bool caught_ = false;
};

thread_local ErrorTrap* ErrorTrap::current_ = nullptr;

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
    int64_t pid = 0;       // _NET_WM_PID; 0 when absent
    std::string instance;  // WM_CLASS: the instance name, then the class name
    std::string className;
    std::string machine;     // WM_CLIENT_MACHINE, when it is another machine than this
    std::string executable;  // the file name of the process's program; empty when unknown

    // Windows of one process belong to one application. Without a process id, windows of
    // one class do; a window with neither stands alone.
    std::string applicationKey(Window window) const {
        if (pid > 0) return "pid " + std::to_string(pid) + " on " + machine;
        if (!className.empty()) return "class " + className;
        return "window " + std::to_string(window);
    }
};

std::string asciiLowercase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = g_ascii_tolower(c);
    return lower;
}

// Whether a window's process runs on this machine, so that /proc tells about it. Windows
// that do not say where they run are taken to be local.
bool runsHere(const std::string& machine) {
    return machine.empty() || asciiLowercase(machine) == asciiLowercase(g_get_host_name()) ||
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
    facts.instance = wmClass.substr(0, end);
    if (end != std::string::npos) {
        const std::string rest = wmClass.substr(end + 1);
        facts.className = rest.substr(0, rest.find('\0'));
    }
    const std::string machine =
        readProperty<std::string>(display, window, XA_WM_CLIENT_MACHINE, kMaxTextLength);
    if (trap.takeCaught()) return std::nullopt;
    if (!runsHere(machine)) {
        facts.machine = machine;
    } else if (facts.pid > 0) {
        facts.executable = executableName(facts.pid);
    }
    return facts;
}

// ---- Desktop entries ----

struct DesktopEntry {
    std::string id;  // "org.gnome.TextEditor"; "kde/foo.desktop" in a folder is "kde-foo"
    std::string path;
    std::string name;  // in the current language; empty when the entry has none
};

// A folder as it was when the entries were read: its modification time, none if missing.
struct FolderStamp {
    fs::path path;
    std::optional<fs::file_time_type> modified;
    bool operator==(const FolderStamp&) const = default;
};

FolderStamp stampOf(const fs::path& folder) {
    std::error_code error;
    const fs::file_time_type modified = fs::last_write_time(folder, error);
    return {folder, error ? std::nullopt : std::optional(modified)};
}

// The desktop entries of the applications folders, looked up by what a window tells.
class DesktopEntryIndex {
  public:
    // Reads the entries again when the folders are others than last time or one of them
    // (or of their subfolders) was modified since; looks at most once per interval. A
    // program's entry is installed or removed by adding or renaming a file, which changes
    // its folder's modification time.
    bool refresh(Clock::time_point now) {
        constexpr auto kInterval = std::chrono::seconds(1);
        if (lastLook_ && now - *lastLook_ < kInterval) return false;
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

    // The entry whose StartupWMClass equals the window's class or instance name, else
    // whose id equals one of them ignoring case, else whose Exec program has the name of
    // the window's executable.
    const DesktopEntry* match(const WindowFacts& facts) const {
        for (const std::string* name : {&facts.className, &facts.instance}) {
            if (const DesktopEntry* entry = find(byStartupWMClass_, *name)) return entry;
        }
        for (const std::string* name : {&facts.className, &facts.instance}) {
            if (const DesktopEntry* entry = find(byLowercaseId_, asciiLowercase(*name)))
                return entry;
        }
        return find(byExecProgram_, facts.executable);
    }

  private:
    using Lookup = std::unordered_map<std::string, size_t>;

    const DesktopEntry* find(const Lookup& lookup, const std::string& key) const {
        if (key.empty()) return nullptr;
        const auto found = lookup.find(key);
        return found == lookup.end() ? nullptr : &entries_[found->second];
    }

    // An entry of a more important folder hides the entries with its id in the others,
    // and a Hidden one counts as deleted. Within a folder, entries go by id; the first
    // entry to claim a StartupWMClass, id or program keeps it.
    void read(std::vector<fs::path> folders) {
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

    // The .desktop files under a folder and its subfolders by id, stamping each folder.
    std::vector<std::pair<std::string, fs::path>> entryFilesIn(const fs::path& folder) {
        std::vector<std::pair<std::string, fs::path>> files;
        stamps_.push_back(stampOf(folder));
        std::error_code error;
        fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied,
                                              error);
        for (const fs::recursive_directory_iterator end; !error && walk != end;
             walk.increment(error)) {
            const fs::path& path = walk->path();
            std::error_code typeError;
            if (walk->is_directory(typeError)) {
                stamps_.push_back(stampOf(path));
                continue;
            }
            if (path.extension() != ".desktop" || !walk->is_regular_file(typeError)) continue;
            std::string id = path.lexically_relative(folder).replace_extension().string();
            std::replace(id.begin(), id.end(), '/', '-');
            files.emplace_back(std::move(id), path);
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    void add(std::string id, const fs::path& path) {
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
        entries_.push_back(
            {std::move(id), path.string(), desktopEntryText(file.get(), "Name", true)});
    }

    std::vector<DesktopEntry> entries_;
    Lookup byStartupWMClass_;
    Lookup byLowercaseId_;
    Lookup byExecProgram_;
    std::vector<fs::path> folders_;
    std::vector<FolderStamp> stamps_;
    std::optional<Clock::time_point> lastLook_;
};

RunningApplication describe(const WindowFacts& facts, const DesktopEntry* entry) {
    RunningApplication application;
    application.processIdentifier = facts.pid;
    for (const std::string* name :
         {entry ? &entry->name : nullptr, &facts.className, &facts.instance, &facts.executable}) {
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
            if (added) applications.push_back(describe(windowFacts, entries.match(windowFacts)));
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
    DisplayPointer display(XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str()));
    if (!display) {
        const char* shown = displayName.empty() ? std::getenv("DISPLAY") : displayName.c_str();
        return fail("cannot connect to the X display \"" + std::string(shown ? shown : "") + "\"");
    }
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

X11Workspace::X11Workspace(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11Workspace::~X11Workspace() = default;

std::vector<RunningApplication> X11Workspace::runningApplications() const {
    if (state_->entries.refresh(Clock::now())) state_->applicationsStale = true;
    if (state_->applicationsStale) state_->describeApplications();
    return state_->applications;
}

}  // namespace quorvik::platform::desktop
