// Sleep and wake on a Linux desktop, from systemd-logind: its Manager announces
// PrepareForSleep(true) before the computer sleeps and PrepareForSleep(false) once it has
// woken, on the system bus.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/power_events.h"

typedef struct _GDBusConnection GDBusConnection;

namespace quorvik::platform::desktop {

class LogindPowerEvents final : public PowerEvents {
  public:
    // Receives what the user should know: no system bus, a system bus that went away.
    using Log = std::function<void(std::string_view message)>;

    // Connects to the system bus now (a connection of its own, which fails at once when
    // there is no bus) and listens on it; without one it logs why, once, and never reports.
    static std::unique_ptr<LogindPowerEvents> connectToSystemBus(Log logLine);

    // Listens on the connection, holding a reference to it; with none it logs so, once, and
    // never reports. Everything runs on GLib's default main context.
    LogindPowerEvents(GDBusConnection* connection, Log logLine);
    ~LogindPowerEvents() override;
    LogindPowerEvents(const LogindPowerEvents&) = delete;
    LogindPowerEvents& operator=(const LogindPowerEvents&) = delete;

    void setHandler(std::function<void(PowerEvent)> handler) override;

  private:
    // The subscription to the signal and the watch on the connection closing.
    struct BusWatch;

    // `whyNoBus` tells why there is no connection, when that is known.
    LogindPowerEvents(GDBusConnection* connection, Log logLine, std::string_view whyNoBus);

    void log(std::string_view message) const;
    void report(PowerEvent event) const;

    Log log_;
    std::function<void(PowerEvent)> handler_;
    std::unique_ptr<BusWatch> bus_;
};

}  // namespace quorvik::platform::desktop
