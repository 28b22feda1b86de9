// What the user's hands are doing right now: the pointer position, the modifier keys and
// the mouse buttons that are down.
#pragma once

#include <array>

#include "platform/geometry.h"

namespace quorvik::platform {

struct ModifierState {
    bool control = false;
    bool command = false;  // the Super (logo) key
    bool shift = false;
    bool option = false;  // Alt
    bool fn = false;
    bool capsLock = false;  // Caps Lock is on
    bool eisuu = false;     // the JIS Eisu key is down
    bool kana = false;      // the JIS Kana key is down
    // Left, right, middle, then buttons 4 to 8.
    std::array<bool, 8> mouseButtons{};
    bool operator==(const ModifierState&) const = default;
};

class InputState {
  public:
    virtual ~InputState() = default;

    // In screen coordinates (top-left origin, y downward).
    virtual Point pointerLocation() const = 0;
    virtual ModifierState modifierState() const = 0;
};

}  // namespace quorvik::platform
