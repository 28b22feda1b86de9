// Input made up by the program, as if the user typed, moved the pointer or clicked: keys by
// their virtual key codes, the pointer in screen coordinates (top-left of the main screen, y
// downward). On X11 it goes through the XTest extension; the headless backend reports it.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace quorvik::platform {

enum class MouseButton { Left, Right, Middle };

// The modifier flags of a click, as scripts name them.
namespace click_modifier {
inline constexpr uint32_t kShift = 0x20000;
inline constexpr uint32_t kControl = 0x40000;
inline constexpr uint32_t kOption = 0x80000;    // Alt
inline constexpr uint32_t kCommand = 0x100000;  // Super
}  // namespace click_modifier

struct ButtonEvent {
    MouseButton button = MouseButton::Left;
    bool down = true;
    Point at;
    // On a press: 2 makes it the second click of a double click, and so on.
    int64_t clickCount = 1;
    // On a press: click_modifier bits held while the button goes down.
    uint32_t modifiers = 0;
    bool operator==(const ButtonEvent&) const = default;
};

class SyntheticInput {
  public:
    virtual ~SyntheticInput() = default;

    // A key goes down or up; a code the keyboard has no key for is skipped.
    virtual void postKey(uint16_t virtualKeyCode, bool down) = 0;
    virtual void movePointer(Point to) = 0;
    virtual void postButton(const ButtonEvent& event) = 0;
};

}  // namespace quorvik::platform
