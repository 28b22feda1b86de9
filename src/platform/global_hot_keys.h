// System-wide keyboard shortcuts: a key combination that, pressed anywhere, calls back the
// program. The desktop grabs it on the root window; the headless backend keeps the
// registrations so that its console can press them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace quorvik::platform {

// The modifier bits of a hot key, as scripts name them.
namespace hot_key_modifier {
inline constexpr uint32_t kCommand = 0x100;  // Super
inline constexpr uint32_t kShift = 0x200;
inline constexpr uint32_t kOption = 0x800;  // Alt
inline constexpr uint32_t kControl = 0x1000;
}  // namespace hot_key_modifier

struct KeyCombination {
    uint16_t virtualKeyCode = 0;
    uint32_t modifiers = 0;  // hot_key_modifier bits
    bool operator==(const KeyCombination&) const = default;
};

class GlobalHotKeys {
  public:
    using Registration = uint64_t;

    virtual ~GlobalHotKeys() = default;

    // Calls `pressed` on the main loop whenever the combination goes down; nothing when the
    // combination cannot be had (another program holds it, the session has no global keys).
    virtual std::optional<Registration> registerHotKey(KeyCombination combination,
                                                       std::function<void()> pressed) = 0;
    virtual void unregisterHotKey(Registration registration) = 0;
};

}  // namespace quorvik::platform
