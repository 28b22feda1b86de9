#include "platform/desktop/x11_workspace.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>

#include <X11/Xlib.h>
#include <glib-unix.h>
#include <glib.h>

#include "platform/desktop/x11_display.h"
#include "platform/desktop/x11_window_facts.h"
#include "platform/desktop_entry_index.h"
#include "platform/glib_handles.h"

namespace quorvik::platform::desktop {

namespace {

struct Atoms {
    Atom clientList = None;
    Atom activeWindow = None;
    Atom wmPid = None;
};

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
                read = readWindowFacts(x, window, atoms.wmPid, trap);
            }
            if (!read) continue;  // destroyed while still listed
            facts.emplace(window, std::move(*read));
            clients.push_back(window);
        }
        activeOutsideList.reset();
        if (activeWindow != None && !facts.contains(activeWindow))
            activeOutsideList = readWindowFacts(x, activeWindow, atoms.wmPid, trap);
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
                applications.push_back(
                    describeApplication(windowFacts, entries.match(windowFacts.names)));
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
