// Distributed notifications on Linux: signals on the D-Bus session bus, each named
// "interface.member" ("org.mpris.MediaPlayer2.Player.Seeked"), from any sender and any
// object. A notification carries the signal's object path and its arguments as a record
// (platform/bus_signal_records.h).
//
// A name whose member is PropertiesChanged, "INTERFACE.PropertiesChanged", also stands for
// org.freedesktop.DBus.Properties.PropertiesChanged of that interface, which is how a
// service tells that properties of the interface changed (an MPRIS player its track, say):
// its notification carries the changed properties as the record.
//
// Both backends use the real session bus. Handlers run on GLib's default main context one per
// turn of the loop, after what else it serves, from a bounded queue (platform/paced_deliveries.h):
// a sender that floods the bus costs the program dropped notifications, never its loop.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "core/value/script_value.h"

typedef struct _GDBusConnection GDBusConnection;

namespace quorvik::platform {

class PacedDeliveries;

struct DistributedNotification {
    std::string name;    // as subscribed: "interface.member"
    ScriptValue object;  // the object path, as text
    ScriptRecord info;   // the arguments' texts and numbers
};

class BusSignals {
  public:
    // Receives what the user should know: no session bus, a bus that closed, a flood.
    using Log = std::function<void(std::string_view message)>;
    using Receiver = std::function<void(const DistributedNotification& notification)>;

    // Notifications waiting for the script at most: a handler takes a turn of the loop
    // each, so more than this is a flood, whose oldest are dropped.
    static constexpr size_t kMostWaiting = 256;

    // Until the subscription goes, its receiver gets each notification of its name. It must
    // not outlive the BusSignals that made it.
    class Subscription {
      public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription();

      private:
        friend class BusSignals;
        Subscription(BusSignals* owner, uint64_t id) : owner_(owner), id_(id) {}
        BusSignals* owner_ = nullptr;
        uint64_t id_ = 0;
    };

    // On a connection of its own to the session bus, made at the first subscription, so a
    // script that subscribes to nothing costs no connection. Without a bus it logs why, once,
    // and delivers nothing.
    static std::unique_ptr<BusSignals> onSessionBus(Log logLine);

    // On the connection, holding a reference to it; with none, it logs so at the first
    // subscription and delivers nothing.
    BusSignals(GDBusConnection* connection, Log logLine);
    ~BusSignals();
    BusSignals(const BusSignals&) = delete;
    BusSignals& operator=(const BusSignals&) = delete;

    // Subscribes the receiver to the signals of the name; each subscription of a name
    // receives each of its notifications, so subscribing twice receives twice. Fails for a
    // name that is not "interface.member" by the rules of D-Bus; without a bus it succeeds,
    // and receives nothing.
    Result<Subscription> subscribe(std::string_view name, Receiver receiver);

  private:
    struct Connection;
    struct Listener;

    BusSignals(Log logLine, bool connectAtFirstSubscription);

    // Connects when the first subscription comes, and logs once if there is no bus.
    void ensureConnection();
    void log(std::string_view message) const;
    void queue(uint64_t listener, DistributedNotification notification);
    void deliver(uint64_t listener, const DistributedNotification& notification);
    void unsubscribe(uint64_t listener);

    Log log_;
    bool connectAtFirstSubscription_ = false;
    bool connectionTried_ = false;
    std::unique_ptr<Connection> connection_;
    std::map<uint64_t, std::unique_ptr<Listener>> listeners_;
    uint64_t nextListener_ = 1;
    // Declared last: it goes first, so that nothing waiting runs once the listeners went.
    std::unique_ptr<PacedDeliveries> deliveries_;
};

}  // namespace quorvik::platform
