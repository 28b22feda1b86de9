#include "platform/bus_signals.h"

#include <optional>
#include <utility>

#include <gio/gio.h>

#include "platform/bus_signal_records.h"
#include "platform/glib_handles.h"
#include "platform/paced_deliveries.h"
#include "platform/private_bus_connection.h"

namespace quorvik::platform {

namespace {

constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* kPropertiesChanged = "PropertiesChanged";

struct SignalName {
    std::string interface;
    std::string member;
};

// "interface.member", split at the last dot; none unless both parts are valid D-Bus names
// (GDBus refuses a subscription to anything else).
std::optional<SignalName> signalNameOf(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    SignalName split{std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
    if (!g_dbus_is_interface_name(split.interface.c_str()) ||
        !g_dbus_is_member_name(split.member.c_str()))
        return std::nullopt;
    return split;
}

}  // namespace

struct BusSignals::Connection {
    Connection(BusSignals& owner, GDBusConnection* bus)
        : connection(G_DBUS_CONNECTION(g_object_ref(bus))),
          closed(bus, "closed", G_CALLBACK(&Connection::onClosed), &owner) {}

    static void onClosed(GDBusConnection*, gboolean, GError* error, gpointer owner) {
        std::string message = "the session bus closed";
        if (error) message += std::string(" (") + error->message + ")";
        message += ": distributed notifications are no longer delivered";
        static_cast<BusSignals*>(owner)->log(message);
    }

    GObjectPointer<GDBusConnection> connection;
    SignalConnection closed;
};

// One subscription: the signal of its name and, for "INTERFACE.PropertiesChanged", the
// properties of the interface changing. GDBus calls back with the listener, and calls no
// more once the subscriptions are released.
struct BusSignals::Listener {
    BusSignals& owner;
    uint64_t id;
    std::string name;
    Receiver receiver;
    SignalSubscription signal{};
    SignalSubscription propertyChanges{};

    void listen(GDBusConnection* connection, const SignalName& split) {
        signal = SignalSubscription(
            connection,
            g_dbus_connection_signal_subscribe(
                connection, nullptr, split.interface.c_str(), split.member.c_str(), nullptr,
                nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &Listener::onSignal, this, nullptr));
        if (split.member != kPropertiesChanged || split.interface == kPropertiesInterface) return;
        // The interface whose properties changed is the signal's first argument: the bus
        // passes on only the signals of that interface.
        propertyChanges = SignalSubscription(
            connection, g_dbus_connection_signal_subscribe(
                            connection, nullptr, kPropertiesInterface, kPropertiesChanged, nullptr,
                            split.interface.c_str(), G_DBUS_SIGNAL_FLAGS_NONE,
                            &Listener::onPropertiesChanged, this, nullptr));
    }

    // Only the conversion runs here, bounded whatever the signal holds; the receiver waits
    // for its turn of the loop.
    static void onSignal(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                         const gchar*, GVariant* parameters, gpointer self) {
        auto* listener = static_cast<Listener*>(self);
        listener->owner.queue(listener->id, {listener->name, ScriptValue::ofText(path),
                                             recordOfSignalArguments(parameters)});
    }

    static void onPropertiesChanged(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                                    const gchar*, GVariant* parameters, gpointer self) {
        auto* listener = static_cast<Listener*>(self);
        std::optional<ScriptRecord> changed = recordOfChangedProperties(parameters);
        // The bus checks no signal's arguments: one of another shape is no property change.
        if (!changed) return;
        listener->owner.queue(listener->id,
                              {listener->name, ScriptValue::ofText(path), std::move(*changed)});
    }
};

BusSignals::Subscription::Subscription(Subscription&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), id_(std::exchange(other.id_, 0)) {}

BusSignals::Subscription& BusSignals::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        if (owner_) owner_->unsubscribe(id_);
        owner_ = std::exchange(other.owner_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

BusSignals::Subscription::~Subscription() {
    if (owner_) owner_->unsubscribe(id_);
}

std::unique_ptr<BusSignals> BusSignals::onSessionBus(Log logLine) {
    return std::unique_ptr<BusSignals>(new BusSignals(std::move(logLine), true));
}

BusSignals::BusSignals(GDBusConnection* connection, Log logLine)
    : BusSignals(std::move(logLine), false) {
    if (connection) {
        connection_ = std::make_unique<Connection>(*this, connection);
        connectionTried_ = true;
    }
}

BusSignals::BusSignals(Log logLine, bool connectAtFirstSubscription)
    : log_(std::move(logLine)),
      connectAtFirstSubscription_(connectAtFirstSubscription),
      deliveries_(std::make_unique<PacedDeliveries>(kMostWaiting, [this](size_t dropped) {
          log(std::to_string(dropped) +
              " distributed notifications were dropped: they came faster than the script "
              "handled them");
      })) {}

BusSignals::~BusSignals() {
    // Nothing waiting runs, and no callback comes, while the listeners go.
    deliveries_.reset();
    listeners_.clear();
}

Result<BusSignals::Subscription> BusSignals::subscribe(std::string_view name, Receiver receiver) {
    const std::optional<SignalName> split = signalNameOf(name);
    if (!split) {
        return fail("\"" + std::string(name) +
                    "\" names no signal: it should read interface.member, as "
                    "org.mpris.MediaPlayer2.Player.Seeked does");
    }
    ensureConnection();
    const uint64_t id = nextListener_++;
    auto listener =
        std::unique_ptr<Listener>(new Listener{*this, id, std::string(name), std::move(receiver)});
    if (connection_) listener->listen(connection_->connection.get(), *split);
    listeners_.emplace(id, std::move(listener));
    return Subscription(this, id);
}

void BusSignals::ensureConnection() {
    if (connectionTried_) return;
    connectionTried_ = true;
    std::string whyNoBus;
    if (connectAtFirstSubscription_) {
        auto bus = connectPrivatelyToBus(G_BUS_TYPE_SESSION);
        if (bus) {
            connection_ = std::make_unique<Connection>(*this, bus->get());
        } else {
            whyNoBus = bus.error().message;
        }
    }
    if (connection_) return;
    std::string message = "no session bus";
    if (!whyNoBus.empty()) message += " (" + whyNoBus + ")";
    log(message + ": distributed notifications are not delivered");
}

void BusSignals::log(std::string_view message) const {
    if (log_) log_(message);
}

void BusSignals::queue(uint64_t listener, DistributedNotification notification) {
    deliveries_->push(
        [this, listener, waiting = std::move(notification)] { deliver(listener, waiting); });
}

void BusSignals::deliver(uint64_t listener, const DistributedNotification& notification) {
    const auto found = listeners_.find(listener);
    // A subscription that went since the signal came receives nothing more.
    if (found == listeners_.end()) return;
    // A copy, so that the receiver may end its own subscription while it runs.
    const Receiver receiver = found->second->receiver;
    if (receiver) receiver(notification);
}

void BusSignals::unsubscribe(uint64_t listener) {
    listeners_.erase(listener);
}

}  // namespace quorvik::platform
