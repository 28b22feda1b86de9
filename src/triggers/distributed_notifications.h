// Distributed notifications: the names a script subscribes to with
// "nsdistributednotificationlist", signals on the session bus (platform/bus_signals.h). Each
// notification of a name runs the handler "do" followed by the name with three arguments:
// the name, the object (a text or number, else missing value) and the user information
// (triggers/notification_user_info.h). Nothing unsubscribes, and a name subscribed twice runs
// its handler twice for each notification.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/runner/handler_call.h"
#include "core/value/script_value.h"
#include "platform/bus_signals.h"

namespace quorvik::triggers {

class DistributedNotifications {
  public:
    using Log = std::function<void(std::string_view)>;

    // The bus must outlive this.
    DistributedNotifications(platform::BusSignals& bus, core::RunHandler run, Log log);
    DistributedNotifications(const DistributedNotifications&) = delete;
    DistributedNotifications& operator=(const DistributedNotifications&) = delete;

    // Subscribes to each text of the list, in order. Other items, and names that are no
    // signal's (logged), subscribe nothing.
    void registerDistributedNotifications(const ScriptList& names);

    // Runs the name's handler as a notification of the name would, once per subscription
    // (the headless console's "signal NAME key=value..."); how many times it ran, 0 for a
    // name the script never subscribed to.
    size_t deliverByHand(std::string_view name, const ScriptValue& object,
                         const ScriptRecord& info);

  private:
    void runHandler(const std::string& name, const ScriptValue& object, const ScriptRecord& info);

    platform::BusSignals& bus_;
    core::RunHandler run_;
    Log log_;
    // One name per subscription, in the order they came.
    std::vector<std::string> subscribedNames_;
    // Declared last: they go first, so no notification arrives for a half-gone trigger.
    std::vector<platform::BusSignals::Subscription> subscriptions_;
};

}  // namespace quorvik::triggers
