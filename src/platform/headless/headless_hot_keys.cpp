#include "platform/headless/headless_hot_keys.h"

#include <algorithm>

namespace quorvik::platform::headless {

Result<GlobalHotKeys::Registration, HotKeyRefusal> HeadlessHotKeys::registerHotKey(
    std::string_view name, KeyCombination combination, std::function<void()> pressed) {
    if (std::find(heldElsewhere_.begin(), heldElsewhere_.end(), combination) !=
        heldElsewhere_.end()) {
        return Failure{HotKeyRefusal::HeldElsewhere};
    }
    const Registration registration = next_++;
    registrations_.emplace(registration, Entry{std::string(name), combination, std::move(pressed)});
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

bool HeadlessHotKeys::press(std::string_view name) {
    for (const auto& [registration, entry] : registrations_) {
        if (entry.name == name) return press(KeyCombination(entry.combination));
    }
    return false;
}

}  // namespace quorvik::platform::headless
