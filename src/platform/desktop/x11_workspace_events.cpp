#include "platform/desktop/x11_workspace_events.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <X11/Xlib.h>
#include <glib-unix.h>
#include <glib.h>

#include "platform/desktop/x11_display.h"
#include "platform/desktop/x11_window_facts.h"
#include "platform/desktop_entry_index.h"
#include "platform/glib_handles.h"

namespace quorvik::platform::desktop {

namespace {

constexpr const char* kAtomNames[] = {
    "_NET_CLIENT_LIST", "_NET_ACTIVE_WINDOW",   "_NET_CURRENT_DESKTOP", "_NET_WM_PID",
    "_NET_WM_STATE",    "_NET_WM_STATE_HIDDEN", "_NET_SUPPORTED",
};

struct Atoms {
    Atom clientList, activeWindow, currentDesktop, wmPid, wmState, hidden, supported;
};

constexpr long kMaxStates = 64;  // a window has a handful of states; EWMH names about a dozen

// What one turn of the loop changed, as the property events tell.
struct Changes {
    bool clientList = false;
    bool activeWindow = false;
    bool currentDesktop = false;
    std::unordered_set<Window> windowStates;
    bool any() const {
        return clientList || activeWindow || currentDesktop || !windowStates.empty();
    }
};

// A listed window and what it told.
struct Client {
    WindowFacts facts;
    std::string applicationKey;
    bool hidden = false;
};

// An application as one round of changes sees it: the windows of one key, in the order of
// its first window, hidden when all of them are.
struct ApplicationView {
    std::string key;
    Window firstWindow = None;
    bool hidden = true;
};

const ApplicationView* findApplication(const std::vector<ApplicationView>& applications,
                                       const std::string& key) {
    const auto found = std::find_if(applications.begin(), applications.end(),
                                    [&](const ApplicationView& view) { return view.key == key; });
    return found == applications.end() ? nullptr : &*found;
}

}  // namespace

struct X11WorkspaceEvents::State {
    DisplayPointer display;
    Window root = None;
    Atoms atoms{};
    Report report;
    // Declared after the display, so that it is removed from the loop before the display
    // closes.
    SourceId connectionWatch;

    std::vector<Window> listed;  // the client list, without windows that are gone
    std::unordered_map<Window, Client> clients;
    std::string activeKey;  // the active application's key; empty when none is
    std::optional<long> currentDesktop;
    // The applications that run, as they were named when they launched.
    std::unordered_map<std::string, RunningApplication> named;
    DesktopEntryIndex entries;

    bool readHidden(Window window) {
        const auto states =
            readProperty<LongItems>(display.get(), window, atoms.wmState, kMaxStates);
        return std::find(states.begin(), states.end(), atoms.hidden) != states.end();
    }

    // Reads the client list, and what new windows tell. Their property events are asked for
    // before they are read, so that no change of their state falls between the two.
    void readClients(ErrorTrap& trap) {
        Display* x = display.get();
        const auto items = readProperty<LongItems>(x, root, atoms.clientList, kMaxClients);
        std::vector<Window> now;
        std::unordered_set<Window> inList;
        for (const unsigned long item : items) {
            const Window window = item;
            if (window != None && inList.insert(window).second) now.push_back(window);
        }
        std::vector<Window> added;
        for (const Window window : now) {
            if (!clients.contains(window)) {
                added.push_back(window);
                XSelectInput(x, window, PropertyChangeMask);
            }
        }
        for (const Window window : listed) {
            if (!inList.contains(window)) {
                XSelectInput(x, window, NoEventMask);
                clients.erase(window);
            }
        }
        // A window destroyed meanwhile answers the selection with an error: caught here, so
        // that it is not taken for an error of the readings below.
        XSync(x, False);
        trap.takeCaught();
        for (const Window window : added) {
            std::optional<WindowFacts> facts = readWindowFacts(x, window, atoms.wmPid, trap);
            if (!facts) continue;  // destroyed while still listed
            const bool hidden = readHidden(window);
            if (trap.takeCaught()) continue;
            std::string key = facts->applicationKey(window);
            clients.emplace(window, Client{std::move(*facts), std::move(key), hidden});
        }
        listed.clear();
        for (const Window window : now) {
            if (clients.contains(window)) listed.push_back(window);
        }
    }

    std::vector<ApplicationView> applications() const {
        std::vector<ApplicationView> views;
        for (const Window window : listed) {
            const Client& client = clients.at(window);
            auto view = std::find_if(views.begin(), views.end(), [&](const ApplicationView& each) {
                return each.key == client.applicationKey;
            });
            if (view == views.end()) {
                views.push_back({client.applicationKey, window, true});
                view = views.end() - 1;
            }
            view->hidden = view->hidden && client.hidden;
        }
        return views;
    }

    // The key of the application that owns the active window: a listed window's, or that of
    // the process of an unlisted one (a dialog) when that process has a listed window.
    std::string readActiveKey(ErrorTrap& trap, const std::vector<ApplicationView>& running) {
        Display* x = display.get();
        const auto active = readProperty<LongItems>(x, root, atoms.activeWindow, 1);
        const Window activeWindow = active.empty() ? None : Window(active[0]);
        if (activeWindow == None) return {};
        if (const auto client = clients.find(activeWindow); client != clients.end())
            return client->second.applicationKey;
        const std::optional<WindowFacts> facts =
            readWindowFacts(x, activeWindow, atoms.wmPid, trap);
        if (!facts) return {};
        std::string key = facts->applicationKey(activeWindow);
        return findApplication(running, key) ? key : std::string();
    }

    std::optional<long> readCurrentDesktop() {
        const auto desktop = readProperty<LongItems>(display.get(), root, atoms.currentDesktop, 1);
        if (desktop.empty()) return std::nullopt;
        return long(desktop[0]);
    }

    // Takes the events that arrived, until none is left: reading may bring new events into
    // Xlib's queue, where the connection's descriptor no longer shows them.
    void processEvents() {
        Display* x = display.get();
        for (;;) {
            Changes changes;
            while (XPending(x) > 0) {
                XEvent event;
                XNextEvent(x, &event);
                if (event.type != PropertyNotify) continue;
                const XPropertyEvent& property = event.xproperty;
                if (property.window == root) {
                    changes.clientList |= property.atom == atoms.clientList;
                    changes.activeWindow |= property.atom == atoms.activeWindow;
                    changes.currentDesktop |= property.atom == atoms.currentDesktop;
                } else if (property.atom == atoms.wmState) {
                    changes.windowStates.insert(property.window);
                }
            }
            if (!changes.any()) return;
            // Reported once the state is whole again, so that a handler sees it so.
            const std::vector<WorkspaceEvent> events = apply(changes);
            const Report reportNow = report;
            for (const WorkspaceEvent& event : events)
                reportNow(event);
        }
    }

    std::vector<WorkspaceEvent> apply(const Changes& changes) {
        ErrorTrap trap(display.get());
        const std::vector<ApplicationView> before = applications();
        const std::string activeBefore = activeKey;
        if (changes.clientList) readClients(trap);
        for (const Window window : changes.windowStates) {
            const auto client = clients.find(window);
            if (client == clients.end()) continue;
            trap.takeCaught();
            const bool hidden = readHidden(window);
            if (!trap.takeCaught()) client->second.hidden = hidden;
        }
        const std::vector<ApplicationView> after = applications();
        if (changes.clientList || changes.activeWindow) activeKey = readActiveKey(trap, after);

        std::vector<WorkspaceEvent> events;
        const auto add = [&](WorkspaceEventKind kind, const std::string& key) {
            events.push_back({.kind = kind, .application = named.at(key)});
        };
        if (!after.empty()) entries.refresh(DesktopEntryIndex::Clock::now());
        for (const ApplicationView& application : after) {
            if (findApplication(before, application.key)) continue;
            const WindowFacts& facts = clients.at(application.firstWindow).facts;
            named[application.key] = describeApplication(facts, entries.match(facts.names));
            add(WorkspaceEventKind::applicationLaunched, application.key);
        }
        if (activeKey != activeBefore) {
            if (!activeBefore.empty())
                add(WorkspaceEventKind::applicationDeactivated, activeBefore);
            if (!activeKey.empty()) add(WorkspaceEventKind::applicationActivated, activeKey);
        }
        for (const ApplicationView& application : after) {
            const ApplicationView* was = findApplication(before, application.key);
            if (!was || was->hidden == application.hidden) continue;
            add(application.hidden ? WorkspaceEventKind::applicationHidden
                                   : WorkspaceEventKind::applicationUnhidden,
                application.key);
        }
        for (const ApplicationView& application : before) {
            if (findApplication(after, application.key)) continue;
            add(WorkspaceEventKind::applicationTerminated, application.key);
            named.erase(application.key);
        }
        if (changes.currentDesktop) {
            const std::optional<long> desktop = readCurrentDesktop();
            // A window manager that starts or ends shows no other desktop.
            if (desktop && currentDesktop && *desktop != *currentDesktop)
                events.push_back({.kind = WorkspaceEventKind::activeSpaceDidChange});
            currentDesktop = desktop;
        }
        return events;
    }

    // The window manager's list of what it supports, when it has one, tells whether it
    // marks iconified windows.
    bool windowManagerOmitsHidden() {
        const auto supported =
            readProperty<LongItems>(display.get(), root, atoms.supported, kMaxClients);
        return !supported.empty() &&
               std::find(supported.begin(), supported.end(), atoms.hidden) == supported.end();
    }

    static gboolean onConnectionReadable(gint, GIOCondition, gpointer data) {
        static_cast<State*>(data)->processEvents();
        return G_SOURCE_CONTINUE;
    }
};

Result<std::unique_ptr<X11WorkspaceEvents>> X11WorkspaceEvents::open(
    Report report, Log log, const std::string& displayName) {
    DisplayPointer display = TRY(openDisplay(displayName));
    auto state = std::make_unique<State>();
    Display* x = display.get();
    state->display = std::move(display);
    state->root = DefaultRootWindow(x);
    state->report = std::move(report);
    std::array<char*, std::size(kAtomNames)> names{};
    for (size_t index = 0; index < names.size(); ++index)
        names[index] = const_cast<char*>(kAtomNames[index]);
    std::array<Atom, std::size(kAtomNames)> atoms{};
    if (!XInternAtoms(x, names.data(), int(names.size()), False, atoms.data()))
        return fail("the X server did not name the window manager's properties");
    state->atoms = {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5], atoms[6]};

    // Listen before the first reading, so that no change falls between the two; what the
    // first reading finds is the start, not news.
    XSelectInput(x, state->root, PropertyChangeMask);
    {
        ErrorTrap trap(x);
        state->readClients(trap);
        state->activeKey = state->readActiveKey(trap, state->applications());
        state->currentDesktop = state->readCurrentDesktop();
        state->entries.refresh(DesktopEntryIndex::Clock::now());
        for (const ApplicationView& application : state->applications()) {
            const WindowFacts& facts = state->clients.at(application.firstWindow).facts;
            state->named[application.key] =
                describeApplication(facts, state->entries.match(facts.names));
        }
    }
    if (state->windowManagerOmitsHidden() && log) {
        log("the window manager does not mark iconified windows (_NET_WM_STATE_HIDDEN): "
            "applications hiding and unhiding are not reported");
    }
    state->processEvents();
    state->connectionWatch = SourceId(
        g_unix_fd_add(ConnectionNumber(x), G_IO_IN, &State::onConnectionReadable, state.get()));
    return std::unique_ptr<X11WorkspaceEvents>(new X11WorkspaceEvents(std::move(state)));
}

X11WorkspaceEvents::X11WorkspaceEvents(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11WorkspaceEvents::~X11WorkspaceEvents() = default;

}  // namespace quorvik::platform::desktop
