#include "triggers/distributed_notifications.h"

#include <algorithm>
#include <utility>

#include "triggers/notification_user_info.h"

namespace quorvik::triggers {

DistributedNotifications::DistributedNotifications(platform::BusSignals& bus, core::RunHandler run,
                                                   Log log)
    : bus_(bus), run_(std::move(run)), log_(std::move(log)) {}

void DistributedNotifications::registerDistributedNotifications(const ScriptList& names) {
    for (const ScriptValue& item : names) {
        const std::string* name = item.text();
        if (!name) continue;
        auto subscribed =
            bus_.subscribe(*name, [this](const platform::DistributedNotification& notification) {
                runHandler(notification.name, notification.object, notification.info);
            });
        if (!subscribed) {
            if (log_)
                log_("distributed notification " + *name +
                     " is not subscribed: " + subscribed.error().message);
            continue;
        }
        subscriptions_.push_back(std::move(subscribed).value());
        subscribedNames_.push_back(*name);
    }
}

size_t DistributedNotifications::deliverByHand(std::string_view name, const ScriptValue& object,
                                               const ScriptRecord& info) {
    const size_t subscriptions =
        size_t(std::count(subscribedNames_.begin(), subscribedNames_.end(), std::string(name)));
    for (size_t i = 0; i < subscriptions; ++i)
        runHandler(std::string(name), object, info);
    return subscriptions;
}

void DistributedNotifications::runHandler(const std::string& name, const ScriptValue& object,
                                          const ScriptRecord& info) {
    // The runner makes a handler name of it: "org.example.Ping" runs doorg_example_Ping.
    run_("do" + name, {ScriptValue::ofText(name), notificationObject(object),
                       ScriptValue::ofRecord(notificationUserInfo(info))});
}

}  // namespace quorvik::triggers
