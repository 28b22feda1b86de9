#include "monitor/bus/bus_monitor.h"

#include <utility>

#include <gio/gio.h>

#include "platform/glib_handles.h"
#include "platform/private_bus_connection.h"

namespace quorvik::vorlane {

namespace {

using platform::ErrorSlot;
using platform::GObjectPointer;
using platform::SignalConnection;
using platform::SignalSubscription;
using platform::TextPointer;
using platform::VariantRef;

constexpr const char* kDriverName = "org.freedesktop.DBus";
constexpr const char* kDriverPath = "/org/freedesktop/DBus";
constexpr const char* kSignalRule = "type='signal'";
constexpr const char* kEavesdropRule = "type='signal',eavesdrop=true";

GBusType busType(BusKind bus) {
    switch (bus) {
        case BusKind::session:
            return G_BUS_TYPE_SESSION;
        case BusKind::system:
            return G_BUS_TYPE_SYSTEM;
    }
    return G_BUS_TYPE_SESSION;
}

// The error's message without GDBus's "GDBus.Error:name: " prefix, with the D-Bus error name
// in parentheses where there is one.
std::string describe(const ErrorSlot& error) {
    if (!error) return "unknown reason";
    GError* copy = g_error_copy(error.get());
    const TextPointer name{g_dbus_error_get_remote_error(copy)};
    g_dbus_error_strip_remote_error(copy);
    std::string text = copy->message;
    g_error_free(copy);
    if (name) text += std::string(" (") + name.get() + ")";
    return text;
}

Result<GObjectPointer<GDBusConnection>> connect(BusKind bus) {
    // A connection of our own: a monitor cannot send messages, so it must not be the shared
    // connection GTK and GIO use, and GIO's shared one would end the program if the bus
    // went away (exit-on-close).
    auto connection = platform::connectPrivatelyToBus(busType(bus));
    if (!connection)
        return fail("cannot connect to " + busName(bus) + ": " + connection.error().message);
    return connection;
}

// Calls a method of the bus driver and waits for the answer.
Result<void> callDriver(GDBusConnection* connection, const char* interface, const char* method,
                        GVariant* arguments) {
    ErrorSlot error;
    const VariantRef reply = VariantRef::take(g_dbus_connection_call_sync(
        connection, kDriverName, kDriverPath, interface, method, arguments, nullptr,
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, error.out()));
    if (!reply) return fail(describe(error));
    return {};
}

Result<void> becomeMonitor(GDBusConnection* connection) {
    const char* rules[] = {kSignalRule, nullptr};
    return callDriver(connection, "org.freedesktop.DBus.Monitoring", "BecomeMonitor",
                      g_variant_new("(^asu)", rules, 0u));
}

Result<void> addMatch(GDBusConnection* connection, const char* rule) {
    return callDriver(connection, "org.freedesktop.DBus", "AddMatch", g_variant_new("(s)", rule));
}

}  // namespace

struct BusMonitor::Connection {
    // Every signal, whatever its sender, path, interface or member; NO_MATCH_RULE because
    // the rules are the monitor's own (a monitor may not send AddMatch).
    Connection(BusMonitor& owner, GObjectPointer<GDBusConnection> bus)
        : connection(std::move(bus)),
          subscription(connection.get(), g_dbus_connection_signal_subscribe(
                                             connection.get(), nullptr, nullptr, nullptr, nullptr,
                                             nullptr, G_DBUS_SIGNAL_FLAGS_NO_MATCH_RULE,
                                             &Connection::onSignal, &owner, nullptr)),
          closed(connection.get(), "closed", G_CALLBACK(&Connection::onClosed), &owner) {}

    static void onSignal(GDBusConnection*, const gchar* sender, const gchar* path,
                         const gchar* interface, const gchar* member, GVariant* arguments,
                         gpointer owner) {
        static_cast<BusMonitor*>(owner)->deliver(ObservedSignal{
            .sender = sender ? sender : "",
            .path = path ? path : "",
            .interface = interface ? interface : "",
            .member = member ? member : "",
            .arguments = arguments,
        });
    }

    static void onClosed(GDBusConnection*, gboolean, GError* error, gpointer owner) {
        static_cast<BusMonitor*>(owner)->closed(error ? error->message : "the bus went away");
    }

    GObjectPointer<GDBusConnection> connection;
    // Released in the reverse order; neither calls back once released.
    SignalSubscription subscription;
    SignalConnection closed;
};

BusMonitor::BusMonitor(SignalHandler onSignal, ClosedHandler onClosed)
    : onSignal_(std::move(onSignal)), onClosed_(std::move(onClosed)) {}

BusMonitor::~BusMonitor() = default;

Result<std::unique_ptr<BusMonitor>> BusMonitor::start(BusKind bus, SignalHandler onSignal,
                                                      ClosedHandler onClosed) {
    std::unique_ptr<BusMonitor> monitor(new BusMonitor(std::move(onSignal), std::move(onClosed)));
    TRY(monitor->watch(bus));
    return monitor;
}

Result<void> BusMonitor::watch(BusKind bus) {
    GObjectPointer<GDBusConnection> busConnection = TRY(connect(bus));
    uniqueName_ = g_dbus_connection_get_unique_name(busConnection.get());
    // Subscribed before asking, so that no signal between the answer and the subscription
    // is lost.
    connection_ = std::make_unique<Connection>(*this, std::move(busConnection));
    GDBusConnection* connection = connection_->connection.get();

    if (becomeMonitor(connection)) {
        coverage_ = Coverage::everySignal;
        return {};
    }
    // A bus that refuses monitoring (the system bus for anyone but root, a bus older than
    // monitors) may still take match rules; one with eavesdrop=true also matches the
    // broadcast signals, so the plain rule is only for a bus that refuses eavesdropping.
    if (addMatch(connection, kEavesdropRule)) {
        coverage_ = Coverage::eavesdropping;
        return {};
    }
    Result<void> plain = addMatch(connection, kSignalRule);
    if (!plain) {
        connection_.reset();
        return fail(busName(bus) + " refuses to show its signals: " + plain.error().message);
    }
    coverage_ = Coverage::broadcastOnly;
    return {};
}

void BusMonitor::deliver(const ObservedSignal& signal) const {
    if (signal.sender == kDriverName && g_variant_n_children(signal.arguments) > 0) {
        const VariantRef first = VariantRef::take(g_variant_get_child_value(signal.arguments, 0));
        if (g_variant_is_of_type(first.get(), G_VARIANT_TYPE_STRING) &&
            uniqueName_ == g_variant_get_string(first.get(), nullptr)) {
            return;
        }
    }
    if (onSignal_) onSignal_(signal);
}

void BusMonitor::closed(std::string_view why) const {
    if (onClosed_) onClosed_(why);
}

}  // namespace quorvik::vorlane
