// The macOS-style virtual key codes (kVK_…) that scripts use for keys, and where each key
// sits on a Linux keyboard: its evdev code, and so its X keycode (evdev + 8). The codes
// name physical positions of the US ANSI keyboard (and a few JIS keys), whatever the
// active layout types there.
#pragma once

#include <cstdint>
#include <optional>

namespace quorvik::platform {

// Codes 0 to 127 are a keyboard's keys; a few of them have no Linux key.
inline constexpr uint16_t kVirtualKeyCodeCount = 128;

// The modifier keys, as synthetic input presses them.
namespace virtual_key {
inline constexpr uint16_t kCommand = 55;  // the left Super (logo) key
inline constexpr uint16_t kShift = 56;
inline constexpr uint16_t kOption = 58;  // the left Alt key
inline constexpr uint16_t kControl = 59;
}  // namespace virtual_key

// The evdev code of the key, or nothing when Linux has none for it (or the code is no key).
std::optional<uint16_t> evdevCodeOfVirtualKey(uint16_t virtualKeyCode);

// The X keycode of the key (its evdev code + 8), or nothing when X11 cannot name it.
std::optional<uint8_t> xKeycodeOfVirtualKey(uint16_t virtualKeyCode);

}  // namespace quorvik::platform
