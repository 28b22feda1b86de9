#include "platform/desktop/gdk_screens.h"

#include <string_view>
#include <utility>

#include <X11/Xlib.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include "platform/glib_handles.h"

namespace quorvik::platform::desktop {

namespace {

// The bar's height when no panel reserves room at the top of the primary monitor.
constexpr int kDefaultStatusBarThickness = 24;

// A filter on the X events of a GDK window, removed when its owner goes away.
class EventFilter {
  public:
    EventFilter(GdkWindow* window, GdkFilterFunc filter, gpointer data)
        : window_(GDK_WINDOW(g_object_ref(window))), filter_(filter), data_(data) {
        gdk_window_add_filter(window_, filter_, data_);
    }
    EventFilter(const EventFilter&) = delete;
    EventFilter& operator=(const EventFilter&) = delete;
    ~EventFilter() {
        gdk_window_remove_filter(window_, filter_, data_);
        g_object_unref(window_);
    }

  private:
    GdkWindow* window_;
    GdkFilterFunc filter_;
    gpointer data_;
};

Rect toRect(const GdkRectangle& rectangle) {
    return {double(rectangle.x), double(rectangle.y), double(rectangle.width),
            double(rectangle.height)};
}

Screen describe(GdkMonitor* monitor) {
    GdkRectangle geometry{};
    GdkRectangle workarea{};
    gdk_monitor_get_geometry(monitor, &geometry);
    gdk_monitor_get_workarea(monitor, &workarea);
    return {toRect(geometry), toRect(workarea)};
}

// The primary monitor; the first when the desktop names none.
GdkMonitor* primaryMonitor(GdkDisplay* display) {
    if (GdkMonitor* primary = gdk_display_get_primary_monitor(display)) return primary;
    return gdk_display_get_n_monitors(display) > 0 ? gdk_display_get_monitor(display, 0) : nullptr;
}

std::vector<Screen> listScreens(GdkDisplay* display) {
    std::vector<Screen> screens;
    GdkMonitor* primary = primaryMonitor(display);
    if (!primary) return screens;
    screens.push_back(describe(primary));
    for (int index = 0; index < gdk_display_get_n_monitors(display); ++index) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, index);
        if (monitor && monitor != primary) screens.push_back(describe(monitor));
    }
    return screens;
}

int topPanelThickness(GdkDisplay* display) {
    GdkMonitor* primary = primaryMonitor(display);
    if (!primary) return kDefaultStatusBarThickness;
    const Screen screen = describe(primary);
    const int reserved = int(screen.visibleFrame.y - screen.frame.y);
    return reserved > 0 ? reserved : kDefaultStatusBarThickness;
}

}  // namespace

struct GdkScreens::State {
    GObjectPointer<GdkDisplay> display;
    std::vector<SignalConnection> displaySignals;
    // Two connections per monitor: its geometry and its work area.
    std::vector<SignalConnection> monitorSignals;
    // GDK's X11 backend reads the work areas from the root window when asked but does not
    // announce their changes, so the root window's properties are watched here.
    std::unique_ptr<EventFilter> rootFilter;
    std::function<void()> changed;
    // What the handler was last told about (or what there was at the start): a
    // notification that changes nothing is not passed on.
    std::vector<Screen> reportedScreens;
    int reportedThickness = kDefaultStatusBarThickness;
    // Declared last, so that it is removed before the handlers it would call go.
    SourceId pendingChange;

    void watchMonitor(GdkMonitor* monitor) {
        monitorSignals.emplace_back(monitor, "notify::geometry", G_CALLBACK(&onMonitorChanged),
                                    this);
        monitorSignals.emplace_back(monitor, "notify::workarea", G_CALLBACK(&onMonitorChanged),
                                    this);
    }

    void forgetMonitor(GdkMonitor* monitor) {
        std::erase_if(monitorSignals, [monitor](const SignalConnection& connection) {
            return connection.instance() == monitor;
        });
    }

    void watchRootWindow() {
        GdkDisplay* x11 = display.get();
        if (!GDK_IS_X11_DISPLAY(x11)) return;
        GdkWindow* root = gdk_screen_get_root_window(gdk_display_get_default_screen(x11));
        gdk_window_set_events(root,
                              GdkEventMask(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
        rootFilter = std::make_unique<EventFilter>(root, &onRootEvent, this);
    }

    // The root window properties a window manager keeps the work areas in: _NET_WORKAREA,
    // GTK's per-monitor _GTK_WORKAREAS_D<desktop>, and the current desktop that selects
    // among the latter.
    bool holdsWorkAreas(Atom property) const {
        const char* name = gdk_x11_get_xatom_name_for_display(display.get(), property);
        const std::string_view text = name ? name : "";
        return text == "_NET_WORKAREA" || text == "_NET_CURRENT_DESKTOP" ||
               text.starts_with("_GTK_WORKAREAS_D");
    }

    // Several changes in one turn of the loop (a monitor added and the others moved, say)
    // make one call.
    void changeSoon() {
        if (!pendingChange) pendingChange.reset(g_idle_add(&onIdle, this));
    }

    void reportIfChanged() {
        std::vector<Screen> screens = listScreens(display.get());
        const int thickness = topPanelThickness(display.get());
        if (screens == reportedScreens && thickness == reportedThickness) return;
        reportedScreens = std::move(screens);
        reportedThickness = thickness;
        // A copy: the handler may replace itself.
        if (const std::function<void()> handler = changed) handler();
    }

    static void onAdded(GdkDisplay*, GdkMonitor* monitor, gpointer data) {
        auto* state = static_cast<State*>(data);
        state->watchMonitor(monitor);
        state->changeSoon();
    }

    static void onRemoved(GdkDisplay*, GdkMonitor* monitor, gpointer data) {
        auto* state = static_cast<State*>(data);
        state->forgetMonitor(monitor);
        state->changeSoon();
    }

    static void onMonitorChanged(GObject*, GParamSpec*, gpointer data) {
        static_cast<State*>(data)->changeSoon();
    }

    static GdkFilterReturn onRootEvent(GdkXEvent* native, GdkEvent*, gpointer data) {
        const auto* event = static_cast<const XEvent*>(native);
        auto* state = static_cast<State*>(data);
        if (event->type == PropertyNotify && state->holdsWorkAreas(event->xproperty.atom))
            state->changeSoon();
        return GDK_FILTER_CONTINUE;
    }

    static gboolean onIdle(gpointer data) {
        auto* state = static_cast<State*>(data);
        // The source ends by returning G_SOURCE_REMOVE: there is nothing left to remove.
        state->pendingChange.release();
        state->reportIfChanged();
        return G_SOURCE_REMOVE;
    }
};

Result<std::unique_ptr<GdkScreens>> GdkScreens::open() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return fail("GTK has no display: it must be initialised with gtk_init first");
    auto state = std::make_unique<State>();
    state->display.reset(GDK_DISPLAY(g_object_ref(display)));
    state->displaySignals.emplace_back(display, "monitor-added", G_CALLBACK(&State::onAdded),
                                       state.get());
    state->displaySignals.emplace_back(display, "monitor-removed", G_CALLBACK(&State::onRemoved),
                                       state.get());
    for (int index = 0; index < gdk_display_get_n_monitors(display); ++index)
        state->watchMonitor(gdk_display_get_monitor(display, index));
    state->watchRootWindow();
    state->reportedScreens = listScreens(display);
    state->reportedThickness = topPanelThickness(display);
    return std::unique_ptr<GdkScreens>(new GdkScreens(std::move(state)));
}

GdkScreens::GdkScreens(std::unique_ptr<State> state) : state_(std::move(state)) {}

GdkScreens::~GdkScreens() = default;

std::vector<Screen> GdkScreens::screens() const {
    return listScreens(state_->display.get());
}

int GdkScreens::statusBarThickness() const {
    return topPanelThickness(state_->display.get());
}

void GdkScreens::setChangeHandler(std::function<void()> handler) {
    state_->changed = std::move(handler);
}

}  // namespace quorvik::platform::desktop
