// A connection of Vorlane's own to a message bus that sees the signals on it: it becomes a
// monitor where the bus allows that (org.freedesktop.DBus.Monitoring.BecomeMonitor with the
// rule "type='signal'"), else it adds a match rule for every signal, eavesdropping on the
// unicast ones where the bus takes the eavesdrop=true rule. Signals arrive on GLib's default
// main context.
//
// The bus driver tells every connection about its own name (NameAcquired when it connects,
// NameLost and NameOwnerChanged when it becomes a monitor). Those signals about the
// monitor's own connection are left out: they would show Vorlane to itself at each start.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "monitor/bus/bus_coverage.h"
#include "monitor/bus/observed_signal.h"

namespace quorvik::vorlane {

class BusMonitor {
  public:
    using SignalHandler = std::function<void(const ObservedSignal&)>;
    // Called once when the connection ends (the bus went away), with the reason.
    using ClosedHandler = std::function<void(std::string_view why)>;

    // Connects to the bus (blocking until it answers) and starts watching. Fails, saying
    // why, when there is no such bus or it refuses even the plain match rule.
    static Result<std::unique_ptr<BusMonitor>> start(BusKind bus, SignalHandler onSignal,
                                                     ClosedHandler onClosed);

    ~BusMonitor();
    BusMonitor(const BusMonitor&) = delete;
    BusMonitor& operator=(const BusMonitor&) = delete;

    Coverage coverage() const { return coverage_; }
    // The connection's unique name on the bus (":1.42").
    const std::string& uniqueName() const { return uniqueName_; }

  private:
    struct Connection;

    BusMonitor(SignalHandler onSignal, ClosedHandler onClosed);

    Result<void> watch(BusKind bus);
    void deliver(const ObservedSignal& signal) const;
    void closed(std::string_view why) const;

    SignalHandler onSignal_;
    ClosedHandler onClosed_;
    std::string uniqueName_;
    Coverage coverage_ = Coverage::broadcastOnly;
    // Released first: no callback runs once it is gone.
    std::unique_ptr<Connection> connection_;
};

}  // namespace quorvik::vorlane
