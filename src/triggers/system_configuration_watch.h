// System configuration notifications: the script watches keys of the dynamic store of system
// state ("Setup:/System", "State:/Network/Global/IPv4"...) with the result key
// "scnotificationlist", and reads them at once with "runscnotificationhandler". A key's
// handler is "do" followed by the key (the runner cleans it into a handler name, so
// State:/Network/Global/IPv4 runs doState__Network_Global_IPv4); its one argument is the
// key's current value, or missing value when the key has none.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/runner/handler_call.h"
#include "core/value/script_value.h"
#include "platform/system_configuration/dynamic_store.h"

namespace quorvik::triggers {

class SystemConfigurationWatch {
  public:
    SystemConfigurationWatch(platform::system_configuration::DynamicStore& store,
                             core::RunHandler run);
    // The store's watch calls back into this object.
    SystemConfigurationWatch(const SystemConfigurationWatch&) = delete;
    SystemConfigurationWatch& operator=(const SystemConfigurationWatch&) = delete;

    // "scnotificationlist": the first list of the run is kept and its texts are watched as
    // exact keys, each change of a key's value running the key's handler; later lists change
    // nothing. A value that is not a list is no list.
    void setupSCNotification(const ScriptValue& list);

    // "runscnotificationhandler": an integer other than 0, with at least one key watched,
    // runs every watched key's handler once now, in the list's order.
    void runSCNotificationHandler(const ScriptValue& flag);

    // Runs each key's handler in order with the key's current value.
    void updateSCNotification(const std::vector<std::string>& keys);

    // The keys of the list that was kept; none before one came.
    const std::optional<std::vector<std::string>>& watchedKeys() const {
        return scNotificationKeyArray_;
    }

  private:
    platform::system_configuration::DynamicStore& store_;
    core::RunHandler run_;
    std::optional<std::vector<std::string>> scNotificationKeyArray_;
    platform::system_configuration::DynamicStore::Watch watch_;
};

}  // namespace quorvik::triggers
