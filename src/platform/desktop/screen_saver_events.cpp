#include "platform/desktop/screen_saver_events.h"

#include <string>
#include <utility>

#include <gio/gio.h>

#include "platform/glib_handles.h"

namespace quorvik::platform::desktop {

namespace {

// The interfaces whose ActiveChanged tells of the saver; each desktop sends one or both.
constexpr const char* kSaverInterfaces[] = {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"};
constexpr const char* kActiveChanged = "ActiveChanged";

}  // namespace

struct ScreenSaverEvents::BusWatch {
    BusWatch(ScreenSaverEvents& owner, GDBusConnection* connection)
        : freedesktop(subscribe(owner, connection, kSaverInterfaces[0])),
          gnome(subscribe(owner, connection, kSaverInterfaces[1])),
          closed(connection, "closed", G_CALLBACK(&BusWatch::onClosed), &owner) {}

    static SignalSubscription subscribe(ScreenSaverEvents& owner, GDBusConnection* connection,
                                        const char* interface) {
        return SignalSubscription(
            connection, g_dbus_connection_signal_subscribe(
                            connection, nullptr, interface, kActiveChanged, nullptr, nullptr,
                            G_DBUS_SIGNAL_FLAGS_NONE, &BusWatch::onActiveChanged, &owner, nullptr));
    }

    static void onActiveChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                const gchar*, GVariant* parameters, gpointer owner) {
        // Only the one boolean the savers send is understood; anything else is dropped.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
        gboolean active = FALSE;
        g_variant_get(parameters, "(b)", &active);
        static_cast<ScreenSaverEvents*>(owner)->activeChanged(active);
    }

    static void onClosed(GDBusConnection*, gboolean, GError* error, gpointer owner) {
        std::string message = "the session bus closed";
        if (error) message += std::string(" (") + error->message + ")";
        message += ": the screens sleeping and waking are no longer reported";
        if (const Log& log = static_cast<ScreenSaverEvents*>(owner)->log_) log(message);
    }

    // Released in the reverse order; none calls back once released.
    SignalSubscription freedesktop;
    SignalSubscription gnome;
    SignalConnection closed;
};

ScreenSaverEvents::ScreenSaverEvents(GDBusConnection* connection, Report report, Log log,
                                     std::string_view whyNoBus)
    : report_(std::move(report)), log_(std::move(log)) {
    if (connection) {
        bus_ = std::make_unique<BusWatch>(*this, connection);
        return;
    }
    std::string message = "no session bus";
    if (!whyNoBus.empty()) message += " (" + std::string(whyNoBus) + ")";
    message += ": the screens sleeping and waking are not reported";
    if (log_) log_(message);
}

ScreenSaverEvents::~ScreenSaverEvents() = default;

void ScreenSaverEvents::activeChanged(bool active) {
    if (active == asleep_) return;
    asleep_ = active;
    if (report_)
        report_({.kind = active ? WorkspaceEventKind::screensDidSleep
                                : WorkspaceEventKind::screensDidWake});
}

}  // namespace quorvik::platform::desktop
