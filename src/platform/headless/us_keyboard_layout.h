// The headless backend's keyboard: a fixed US layout, so that key names resolve the same
// wherever the program runs without a display.
#pragma once

#include "platform/keyboard_layout.h"

namespace quorvik::platform::headless {

class UsKeyboardLayout final : public KeyboardLayout {
  public:
    std::optional<char32_t> unmodifiedCharacter(uint16_t virtualKeyCode) const override;
};

}  // namespace quorvik::platform::headless
