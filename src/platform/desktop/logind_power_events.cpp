#include "platform/desktop/logind_power_events.h"

#include <string>
#include <utility>

#include <gio/gio.h>

#include "platform/glib_handles.h"
#include "platform/private_bus_connection.h"

namespace quorvik::platform::desktop {

namespace {

constexpr const char* kLogindName = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManagerInterface = "org.freedesktop.login1.Manager";
constexpr const char* kPrepareForSleep = "PrepareForSleep";

}  // namespace

struct LogindPowerEvents::BusWatch {
    // The sender is logind's well-known name: GDBus follows which connection owns it and
    // drops the signal from any other, broadcast or sent to us directly.
    BusWatch(LogindPowerEvents& owner, GDBusConnection* connection)
        : subscription(connection, g_dbus_connection_signal_subscribe(
                                       connection, kLogindName, kManagerInterface, kPrepareForSleep,
                                       kManagerPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                       &BusWatch::onPrepareForSleep, &owner, nullptr)),
          closed(connection, "closed", G_CALLBACK(&BusWatch::onClosed), &owner) {}

    static void onPrepareForSleep(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                  const gchar*, GVariant* parameters, gpointer owner) {
        // The bus does not check a signal's arguments against anything: only the one
        // boolean logind sends is understood, anything else is dropped.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
        gboolean start = FALSE;
        g_variant_get(parameters, "(b)", &start);
        static_cast<LogindPowerEvents*>(owner)->report(start ? PowerEvent::willSleep
                                                             : PowerEvent::didWake);
    }

    static void onClosed(GDBusConnection*, gboolean, GError* error, gpointer owner) {
        std::string message = "the system bus closed";
        if (error) message += std::string(" (") + error->message + ")";
        message += ": sleep and wake are no longer reported";
        static_cast<LogindPowerEvents*>(owner)->log(message);
    }

    // Released in the reverse order; neither calls back once released.
    SignalSubscription subscription;
    SignalConnection closed;
};

std::unique_ptr<LogindPowerEvents> LogindPowerEvents::connectToSystemBus(Log logLine) {
    Result<GObjectPointer<GDBusConnection>> connection = connectPrivatelyToBus(G_BUS_TYPE_SYSTEM);
    const std::string whyNoBus = connection ? "" : connection.error().message;
    return std::unique_ptr<LogindPowerEvents>(new LogindPowerEvents(
        connection ? connection->get() : nullptr, std::move(logLine), whyNoBus));
}

LogindPowerEvents::LogindPowerEvents(GDBusConnection* connection, Log logLine)
    : LogindPowerEvents(connection, std::move(logLine), "") {}

LogindPowerEvents::LogindPowerEvents(GDBusConnection* connection, Log logLine,
                                     std::string_view whyNoBus)
    : log_(std::move(logLine)) {
    if (connection) {
        bus_ = std::make_unique<BusWatch>(*this, connection);
        return;
    }
    std::string message = "no system bus";
    if (!whyNoBus.empty()) message += " (" + std::string(whyNoBus) + ")";
    message += ": sleep and wake are not reported";
    log(message);
}

LogindPowerEvents::~LogindPowerEvents() = default;

void LogindPowerEvents::setHandler(std::function<void(PowerEvent)> handler) {
    handler_ = std::move(handler);
}

void LogindPowerEvents::log(std::string_view message) const {
    if (log_) log_(message);
}

void LogindPowerEvents::report(PowerEvent event) const {
    // A copy, so that a handler may replace or clear itself while it runs.
    const std::function<void(PowerEvent)> handler = handler_;
    if (handler) handler(event);
}

}  // namespace quorvik::platform::desktop
