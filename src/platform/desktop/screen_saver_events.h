// The screens going to sleep and waking, from the screen saver on the session bus: its
// ActiveChanged(b) signal, which the freedesktop interface (KDE, Xfce, LXQt...) and GNOME's
// own both send when the saver or the lock comes on and goes off.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/workspace_events.h"

typedef struct _GDBusConnection GDBusConnection;

namespace quorvik::platform::desktop {

class ScreenSaverEvents final {
  public:
    using Report = std::function<void(const WorkspaceEvent&)>;
    // Receives what the user should know: no session bus, a session bus that went away.
    using Log = std::function<void(std::string_view message)>;

    // Listens on the connection (a reference is held) to ActiveChanged of the interfaces
    // org.freedesktop.ScreenSaver and org.gnome.ScreenSaver, from any sender and object
    // (/ScreenSaver, /org/freedesktop/ScreenSaver, /org/gnome/ScreenSaver): true reports
    // screensDidSleep, false screensDidWake. A saver that says so on two objects, as KDE's
    // does, or twice, is reported once: only a change from the last state counts, the
    // screens being taken as awake at the start. Without a connection it logs so, with
    // `whyNoBus`, once, and never reports. Everything runs on GLib's default main context.
    ScreenSaverEvents(GDBusConnection* connection, Report report, Log log,
                      std::string_view whyNoBus = {});
    ~ScreenSaverEvents();
    ScreenSaverEvents(const ScreenSaverEvents&) = delete;
    ScreenSaverEvents& operator=(const ScreenSaverEvents&) = delete;

  private:
    struct BusWatch;

    void activeChanged(bool active);

    Report report_;
    Log log_;
    bool asleep_ = false;
    std::unique_ptr<BusWatch> bus_;
};

}  // namespace quorvik::platform::desktop
