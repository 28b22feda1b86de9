#include "core/switchboard/event_switchboard.h"

#include <algorithm>

#include "core/descriptor/text_encoding.h"

namespace quorvik::core {

EventSwitchboard::EventSwitchboard() : enabled_{std::string(kAllEventTypeName)} {}

bool EventSwitchboard::allEnabled() const {
    return isEnabled(kAllEventTypeName);
}

bool EventSwitchboard::isEnabled(std::string_view name) const {
    return std::find(enabled_.begin(), enabled_.end(), name) != enabled_.end();
}

bool EventSwitchboard::isDoEvent(std::string_view name) {
    const bool all = allEnabled();
    if (!all && !isEnabled(name)) return false;
    if (disabled_.count(std::string(name))) return false;
    if (!all) return true;
    const auto counted = std::find_if(counted_.begin(), counted_.end(),
                                      [&](const auto& entry) { return entry.first == name; });
    if (counted == counted_.end()) {
        counted_.emplace_back(std::string(name), 1);
    } else {
        ++counted->second;
    }
    return true;
}

void EventSwitchboard::setEventList(const std::vector<std::string>& names) {
    if (names.empty()) return;
    enabled_.clear();
    for (const std::string& name : names) {
        std::string lower = text::toLowerCase(name);
        if (!isEnabled(lower)) enabled_.push_back(std::move(lower));
    }
}

bool EventSwitchboard::isEventDisabled(std::string_view name) const {
    return disabled_.count(std::string(name)) > 0;
}

std::optional<std::string> EventSwitchboard::takeFailedRun(std::string_view cleanedHandlerName,
                                                           bool handlerMissing) {
    const std::string handler = text::toLowerCase(cleanedHandlerName);
    const auto taken = std::find_if(counted_.begin(), counted_.end(), [&](const auto& entry) {
        return handler.find(text::toLowerCase(entry.first)) != std::string::npos;
    });
    if (taken == counted_.end()) return std::nullopt;
    std::string name = taken->first;
    if (handlerMissing) disabled_.insert(name);
    if (--taken->second < 1) counted_.erase(taken);
    return name;
}

}  // namespace quorvik::core
