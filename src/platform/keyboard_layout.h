// The active keyboard layout, as the key names of scripts need it: the character a key
// types with no modifier held. Keys are named by the macOS-style virtual key codes that
// scripts use (virtual_key_codes.h).
#pragma once

#include <cstdint>
#include <optional>

namespace quorvik::platform {

class KeyboardLayout {
  public:
    virtual ~KeyboardLayout() = default;

    // The character the key types under the layout's first group with no modifier and no
    // dead key pending; nothing for a key that types none (a modifier, a key the machine
    // lacks, a code no keyboard has).
    virtual std::optional<char32_t> unmodifiedCharacter(uint16_t virtualKeyCode) const = 0;
};

}  // namespace quorvik::platform
