#include "triggers/system_configuration_watch.h"

#include "core/value/number_reading.h"

namespace quorvik::triggers {

SystemConfigurationWatch::SystemConfigurationWatch(
    platform::system_configuration::DynamicStore& store, core::RunHandler run)
    : store_(store), run_(std::move(run)) {}

void SystemConfigurationWatch::setupSCNotification(const ScriptValue& list) {
    const ScriptList* items = list.list();
    if (!items || scNotificationKeyArray_) return;
    std::vector<std::string> keys;
    for (const ScriptValue& item : *items) {
        if (const std::string* key = item.text()) keys.push_back(*key);
    }
    scNotificationKeyArray_ = keys;
    if (keys.empty()) return;
    watch_ = store_.watch(
        keys, [this](const std::vector<std::string>& changed) { updateSCNotification(changed); });
}

void SystemConfigurationWatch::runSCNotificationHandler(const ScriptValue& flag) {
    if (integerValueOf(flag).value_or(0) == 0) return;
    // The list, once kept, never changes, so handlers may run while it is read.
    if (scNotificationKeyArray_ && !scNotificationKeyArray_->empty())
        updateSCNotification(*scNotificationKeyArray_);
}

void SystemConfigurationWatch::updateSCNotification(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        std::optional<ScriptValue> value = store_.value(key);
        run_("do" + key, {value ? std::move(*value) : ScriptValue::missingValue()});
    }
}

}  // namespace quorvik::triggers
