#include "platform/desktop/desktop_platform.h"

#include <string_view>

#include <gtk/gtk.h>

#include "platform/desktop/desktop_application_control.h"
#include "platform/desktop/desktop_workspace_events.h"
#include "platform/desktop/gdk_screens.h"
#include "platform/desktop/gtk_menu_presenter.h"
#include "platform/desktop/logind_power_events.h"
#include "platform/desktop/portal_global_hot_keys.h"
#include "platform/desktop/session_type.h"
#include "platform/desktop/status_notifier_item.h"
#include "platform/desktop/x11_global_hot_keys.h"
#include "platform/desktop/x11_input_state.h"
#include "platform/desktop/x11_keyboard_layout.h"
#include "platform/desktop/x11_synthetic_input.h"
#include "platform/desktop/x11_workspace.h"
#include "platform/gio_file_manager.h"
#include "platform/glib_handles.h"
#include "platform/images/pixbuf_image_loader.h"
#include "platform/main_loop.h"
#include "platform/noticed_synthetic_input.h"
#include "platform/unavailable_global_hot_keys.h"

namespace quorvik::platform::desktop {

namespace {

// The tray's status bar, with menus shown at a point reporting through the same events as
// the tray's own menus.
class DesktopStatusBar final : public StatusBar {
  public:
    DesktopStatusBar(SniStatusBar& tray, GtkMenuPresenter& presenter)
        : tray_(tray), presenter_(presenter) {}

    void setEvents(Events events) override {
        presenter_.setReports({.chosen = events.menuItemChosen, .closed = events.menuDidClose});
        tray_.setEvents(std::move(events));
    }
    std::unique_ptr<StatusItem> createStatusItem(double length) override {
        return tray_.createStatusItem(length);
    }
    void popUpContextMenu(MenuPointer menu, Point topLeft) override {
        tray_.popUpContextMenu(std::move(menu), topLeft);
    }

  private:
    SniStatusBar& tray_;
    GtkMenuPresenter& presenter_;
};

// In a Wayland session grabs on the X11 root window see only X11 windows, so hot keys come
// from the portal's global shortcuts there; elsewhere from X11 grabs.
std::unique_ptr<GlobalHotKeys> openGlobalHotKeys(MainLoop& loop, GDBusConnection* bus,
                                                 const std::function<void(std::string_view)>& log) {
    if (isWaylandSession()) {
        auto portal = PortalGlobalHotKeys::open(loop, bus, log);
        if (portal) return std::move(*portal);
        return std::make_unique<UnavailableGlobalHotKeys>(
            "this Wayland session offers no global shortcuts (" + portal.error().message + ")",
            log);
    }
    auto grabs = X11GlobalHotKeys::open(loop);
    if (grabs) return std::move(*grabs);
    return std::make_unique<UnavailableGlobalHotKeys>(grabs.error().message, log);
}

// XTest; in a Wayland session it reaches X11 windows only, which the first use tells.
std::unique_ptr<SyntheticInput> openSyntheticInput(
    const std::function<void(std::string_view)>& log) {
    auto xtest = X11SyntheticInput::open();
    if (!xtest) {
        return std::make_unique<NoticedSyntheticInput>(
            nullptr, "synthetic keys and clicks are not available: " + xtest.error().message, log);
    }
    if (isWaylandSession()) {
        return std::make_unique<NoticedSyntheticInput>(
            std::move(*xtest),
            "synthetic keys and clicks reach only X11 (XWayland) windows in a Wayland session",
            log);
    }
    return std::move(*xtest);
}

// Hot keys and synthetic input opened on first use: most programs use neither, and opening
// costs a display connection each, or in a Wayland session a wait for the portal.
class HotKeysOnFirstUse final : public GlobalHotKeys {
  public:
    explicit HotKeysOnFirstUse(std::function<std::unique_ptr<GlobalHotKeys>()> open)
        : open_(std::move(open)) {}
    Result<Registration, HotKeyRefusal> registerHotKey(std::string_view name,
                                                       KeyCombination combination,
                                                       std::function<void()> pressed) override {
        if (!opened_) opened_ = open_();
        return opened_->registerHotKey(name, combination, std::move(pressed));
    }
    void unregisterHotKey(Registration registration) override {
        if (opened_) opened_->unregisterHotKey(registration);
    }

  private:
    std::function<std::unique_ptr<GlobalHotKeys>()> open_;
    std::unique_ptr<GlobalHotKeys> opened_;
};

class SyntheticInputOnFirstUse final : public SyntheticInput {
  public:
    explicit SyntheticInputOnFirstUse(std::function<std::unique_ptr<SyntheticInput>()> open)
        : open_(std::move(open)) {}
    void postKey(uint16_t virtualKeyCode, bool down) override {
        opened().postKey(virtualKeyCode, down);
    }
    void movePointer(Point to) override { opened().movePointer(to); }
    void postButton(const ButtonEvent& event) override { opened().postButton(event); }

  private:
    SyntheticInput& opened() {
        if (!opened_) opened_ = open_();
        return *opened_;
    }
    std::function<std::unique_ptr<SyntheticInput>()> open_;
    std::unique_ptr<SyntheticInput> opened_;
};

}  // namespace

struct DesktopPlatform::Services {
    MainLoop mainLoop;
    GObjectPointer<GDBusConnection> bus;
    std::unique_ptr<X11Workspace> workspace;
    std::unique_ptr<DesktopWorkspaceEvents> workspaceEvents;
    std::unique_ptr<GdkScreens> screens;
    std::unique_ptr<X11InputState> input;
    std::unique_ptr<X11KeyboardLayout> keyboardLayout;
    std::unique_ptr<GlobalHotKeys> hotKeys;
    std::unique_ptr<SyntheticInput> syntheticInput;
    std::unique_ptr<DesktopApplicationControl> application;
    PixbufImageLoader images;
    GioFileManager fileManager{images};
    GtkMenuPresenter presenter{{}};
    std::unique_ptr<SniStatusBar> tray;
    std::unique_ptr<DesktopStatusBar> statusBar;
    std::unique_ptr<LogindPowerEvents> power;
};

Result<std::unique_ptr<DesktopPlatform>> DesktopPlatform::open(Options options) {
    if (!gtk_init_check(nullptr, nullptr)) return fail("no display to show the program on");
    auto services = std::make_unique<Services>();
    ErrorSlot failure;
    services->bus.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, failure.out()));
    if (!services->bus) return fail("no session bus: " + (failure ? failure.message() : "unknown"));
    auto workspace = X11Workspace::open();
    if (!workspace) return fail(workspace.error().message);
    services->workspace = std::move(*workspace);
    services->workspaceEvents = DesktopWorkspaceEvents::open(options.log);
    auto screens = GdkScreens::open();
    if (!screens) return fail(screens.error().message);
    services->screens = std::move(*screens);
    auto input = X11InputState::open();
    if (!input) return fail(input.error().message);
    services->input = std::move(*input);
    auto keyboardLayout = X11KeyboardLayout::open();
    if (!keyboardLayout) return fail(keyboardLayout.error().message);
    services->keyboardLayout = std::move(*keyboardLayout);
    services->hotKeys = std::make_unique<HotKeysOnFirstUse>(
        [loop = &services->mainLoop, bus = services->bus.get(), log = options.log] {
            return openGlobalHotKeys(*loop, bus, log);
        });
    services->syntheticInput = std::make_unique<SyntheticInputOnFirstUse>(
        [log = options.log] { return openSyntheticInput(log); });
    services->application =
        std::make_unique<DesktopApplicationControl>(services->mainLoop, std::move(options.self));
    services->tray = std::make_unique<SniStatusBar>(
        services->bus.get(), services->presenter,
        SniStatusBar::Options{.id = options.id, .log = options.log, .doubleClickTime = {}});
    services->statusBar = std::make_unique<DesktopStatusBar>(*services->tray, services->presenter);
    services->power = LogindPowerEvents::connectToSystemBus(options.log);
    return std::unique_ptr<DesktopPlatform>(new DesktopPlatform(std::move(services)));
}

DesktopPlatform::DesktopPlatform(std::unique_ptr<Services> services)
    : services_(std::move(services)) {}

DesktopPlatform::~DesktopPlatform() = default;

Workspace& DesktopPlatform::workspace() {
    return *services_->workspace;
}
Screens& DesktopPlatform::screens() {
    return *services_->screens;
}
WorkspaceEvents& DesktopPlatform::workspaceEvents() {
    return *services_->workspaceEvents;
}
InputState& DesktopPlatform::input() {
    return *services_->input;
}
const KeyboardLayout& DesktopPlatform::keyboardLayout() {
    return *services_->keyboardLayout;
}
GlobalHotKeys& DesktopPlatform::globalHotKeys() {
    return *services_->hotKeys;
}
SyntheticInput& DesktopPlatform::syntheticInput() {
    return *services_->syntheticInput;
}
ApplicationControl& DesktopPlatform::application() {
    return *services_->application;
}
MainLoop& DesktopPlatform::mainLoop() {
    return services_->mainLoop;
}
StatusBar& DesktopPlatform::statusBar() {
    return *services_->statusBar;
}
ImageLoader& DesktopPlatform::images() {
    return services_->images;
}

PowerEvents& DesktopPlatform::powerEvents() {
    return *services_->power;
}
FileManager& DesktopPlatform::fileManager() {
    return services_->fileManager;
}

}  // namespace quorvik::platform::desktop
