#include "platform/headless/headless_hot_keys.h"

#include <algorithm>

namespace quorvik::platform::headless {

std::optional<GlobalHotKeys::Registration> HeadlessHotKeys::registerHotKey(
    KeyCombination combination, std::function<void()> pressed) {
    if (std::find(heldElsewhere_.begin(), heldElsewhere_.end(), combination) !=
        heldElsewhere_.end()) {
        return std::nullopt;
    }
    const Registration registration = next_++;
    registrations_.emplace(registration, Entry{combination, std::move(pressed)});
    return registration;
}

void HeadlessHotKeys::unregisterHotKey(Registration registration) {
    registrations_.erase(registration);
}

bool HeadlessHotKeys::press(const KeyCombination& combination) {
    // Collected first: a handler may change the registrations.
    std::vector<std::function<void()>> matching;
    for (const auto& [registration, entry] : registrations_) {
        if (entry.combination == combination) matching.push_back(entry.pressed);
    }
    for (const auto& pressed : matching)
        pressed();
    return !matching.empty();
}

}  // namespace quorvik::platform::headless
