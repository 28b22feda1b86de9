#include "platform/desktop/desktop_workspace_events.h"

#include <string>
#include <utility>

#include <gio/gio.h>

#include "platform/desktop/gio_volume_events.h"
#include "platform/desktop/logind_session_events.h"
#include "platform/desktop/screen_saver_events.h"
#include "platform/desktop/session_type.h"
#include "platform/desktop/x11_workspace_events.h"
#include "platform/glib_handles.h"
#include "platform/private_bus_connection.h"

namespace quorvik::platform::desktop {

struct DesktopWorkspaceEvents::Sources {
    // The sources hold references to the connections they listen on.
    std::unique_ptr<X11WorkspaceEvents> windows;
    std::unique_ptr<ScreenSaverEvents> screenSaver;
    std::unique_ptr<LogindSessionEvents> logind;
    std::unique_ptr<GioVolumeEvents> volumes;
    bool opened = false;
};

DesktopWorkspaceEvents::DesktopWorkspaceEvents(Log log)
    : log_(std::move(log)), sources_(std::make_unique<Sources>()) {}

DesktopWorkspaceEvents::~DesktopWorkspaceEvents() = default;

std::unique_ptr<DesktopWorkspaceEvents> DesktopWorkspaceEvents::open(Log log) {
    return std::unique_ptr<DesktopWorkspaceEvents>(new DesktopWorkspaceEvents(std::move(log)));
}

void DesktopWorkspaceEvents::openSources() {
    Sources& sources = *sources_;
    sources.opened = true;
    const Log& log = log_;
    const auto report = [this](const WorkspaceEvent& event) { this->report(event); };

    auto windows = X11WorkspaceEvents::open(report, log);
    if (windows) {
        sources.windows = std::move(windows).value();
        if (isWaylandSession() && log) {
            log("in a Wayland session, applications launching, ending, taking the focus and "
                "hiding are reported for their X11 (XWayland) windows only");
        }
    } else if (log) {
        log(windows.error().message +
            ": applications launching, ending, taking the focus and hiding, and desktop "
            "switches are not reported");
    }

    auto sessionBus = connectPrivatelyToBus(G_BUS_TYPE_SESSION);
    sources.screenSaver =
        std::make_unique<ScreenSaverEvents>(sessionBus ? sessionBus->get() : nullptr, report, log,
                                            sessionBus ? "" : sessionBus.error().message);

    auto systemBus = connectPrivatelyToBus(G_BUS_TYPE_SYSTEM);
    sources.logind =
        std::make_unique<LogindSessionEvents>(systemBus ? systemBus->get() : nullptr, report, log,
                                              systemBus ? "" : systemBus.error().message);

    sources.volumes = std::make_unique<GioVolumeEvents>(report);
}

void DesktopWorkspaceEvents::setHandler(Handler handler) {
    handler_ = std::move(handler);
    if (handler_ && !sources_->opened) openSources();
}

void DesktopWorkspaceEvents::report(const WorkspaceEvent& event) const {
    // A copy, so that a handler may replace or clear itself while it runs.
    const Handler handler = handler_;
    if (handler) handler(event);
}

}  // namespace quorvik::platform::desktop
