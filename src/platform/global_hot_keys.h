// System-wide keyboard shortcuts: a key combination that, pressed anywhere, calls back the
// program. On X11 the desktop grabs it on the root window; in a Wayland session it asks the
// desktop portal; the headless backend keeps the registrations so that its console can press
// them.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/base/result.h"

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

// Why a combination was not registered.
enum class HotKeyRefusal {
    HeldElsewhere,  // another program (or the desktop) has grabbed it
    NoSuchKey,      // the keyboard has no key for the virtual key code
    NoGlobalKeys,   // the session offers no global keys at all (the backend says so once)
};

class GlobalHotKeys {
  public:
    using Registration = uint64_t;

    virtual ~GlobalHotKeys() = default;

    // Calls `pressed` on the main loop whenever the combination goes down (not when it is
    // released). The name describes the shortcut where the desktop shows it (the portal's
    // settings). A refused combination calls nothing.
    virtual Result<Registration, HotKeyRefusal> registerHotKey(std::string_view name,
                                                               KeyCombination combination,
                                                               std::function<void()> pressed) = 0;
    // Gives the combination back; an unknown registration is ignored.
    virtual void unregisterHotKey(Registration registration) = 0;
};

}  // namespace quorvik::platform
