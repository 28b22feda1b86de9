#include "core/switchboard/event_switchboard.h"

#include <algorithm>

namespace quorvik::core {

namespace {

std::string asciiLowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c);
    });
    return lower;
}

}  // namespace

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
        std::string lower = asciiLowerCase(name);
        if (!isEnabled(lower)) enabled_.push_back(std::move(lower));
    }
}

bool EventSwitchboard::isEventDisabled(std::string_view name) const {
    return disabled_.count(std::string(name)) > 0;
}

std::optional<std::string> EventSwitchboard::takeFailedRun(std::string_view cleanedHandlerName,
                                                           bool handlerMissing) {
    const std::string handler = asciiLowerCase(cleanedHandlerName);
    const auto taken = std::find_if(counted_.begin(), counted_.end(), [&](const auto& entry) {
        return handler.find(asciiLowerCase(entry.first)) != std::string::npos;
    });
    if (taken == counted_.end()) return std::nullopt;
    std::string name = taken->first;
    if (handlerMissing) disabled_.insert(name);
    if (--taken->second < 1) counted_.erase(taken);
    return name;
}

}  // namespace quorvik::core
