// The headless backend's hot keys: registrations kept in memory, pressed by whoever drives
// the backend (the console's `hotkey`, tests). A combination can be marked as held by
// another program, which refuses it as a desktop would.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/global_hot_keys.h"

namespace quorvik::platform::headless {

class HeadlessHotKeys final : public GlobalHotKeys {
  public:
    Result<Registration, HotKeyRefusal> registerHotKey(std::string_view name,
                                                       KeyCombination combination,
                                                       std::function<void()> pressed) override;
    void unregisterHotKey(Registration registration) override;

    // Calls every registration of the combination; false when none has it.
    bool press(const KeyCombination& combination);
    // Presses the combination of the first registration of the name; false when none has it.
    bool press(std::string_view name);
    // From now on the combination is held elsewhere: registering it fails.
    void holdElsewhere(const KeyCombination& combination) { heldElsewhere_.push_back(combination); }
    size_t registrationCount() const { return registrations_.size(); }

  private:
    struct Entry {
        std::string name;
        KeyCombination combination;
        std::function<void()> pressed;
    };
    std::map<Registration, Entry> registrations_;
    std::vector<KeyCombination> heldElsewhere_;
    Registration next_ = 1;
};

}  // namespace quorvik::platform::headless
