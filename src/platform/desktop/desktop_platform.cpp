#include "platform/desktop/desktop_platform.h"

#include <gtk/gtk.h>

#include "platform/desktop/desktop_application_control.h"
#include "platform/desktop/gdk_screens.h"
#include "platform/desktop/gtk_menu_presenter.h"
#include "platform/desktop/logind_power_events.h"
#include "platform/desktop/status_notifier_item.h"
#include "platform/desktop/x11_input_state.h"
#include "platform/desktop/x11_keyboard_layout.h"
#include "platform/desktop/x11_workspace.h"
#include "platform/gio_file_manager.h"
#include "platform/glib_handles.h"
#include "platform/images/pixbuf_image_loader.h"
#include "platform/main_loop.h"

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

}  // namespace

struct DesktopPlatform::Services {
    MainLoop mainLoop;
    GObjectPointer<GDBusConnection> bus;
    std::unique_ptr<X11Workspace> workspace;
    std::unique_ptr<GdkScreens> screens;
    std::unique_ptr<X11InputState> input;
    std::unique_ptr<X11KeyboardLayout> keyboardLayout;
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
    auto screens = GdkScreens::open();
    if (!screens) return fail(screens.error().message);
    services->screens = std::move(*screens);
    auto input = X11InputState::open();
    if (!input) return fail(input.error().message);
    services->input = std::move(*input);
    auto keyboardLayout = X11KeyboardLayout::open();
    if (!keyboardLayout) return fail(keyboardLayout.error().message);
    services->keyboardLayout = std::move(*keyboardLayout);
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
InputState& DesktopPlatform::input() {
    return *services_->input;
}
const KeyboardLayout& DesktopPlatform::keyboardLayout() {
    return *services_->keyboardLayout;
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
