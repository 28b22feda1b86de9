#include "platform/headless/headless_synthetic_input.h"

#include <cstdio>

#include "platform/headless/headless_platform.h"
#include "platform/virtual_key_codes.h"

namespace quorvik::platform::headless {

namespace {

// A coordinate as it reads best: "123", "12.5".
std::string coordinate(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

const char* buttonName(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return "left";
        case MouseButton::Right:
            return "right";
        case MouseButton::Middle:
            return "middle";
    }
    return "left";
}

size_t buttonIndex(MouseButton button) {
    return button == MouseButton::Left ? 0 : button == MouseButton::Right ? 1 : 2;
}

}  // namespace

void HeadlessSyntheticInput::postKey(uint16_t virtualKeyCode, bool down) {
    ModifierState modifiers = state_.modifierState();
    switch (virtualKeyCode) {
        case virtual_key::kCommand:
            modifiers.command = down;
            break;
        case virtual_key::kShift:
            modifiers.shift = down;
            break;
        case virtual_key::kOption:
            modifiers.option = down;
            break;
        case virtual_key::kControl:
            modifiers.control = down;
            break;
        default:
            break;
    }
    state_.setModifierState(modifiers);
    reportLine("key " + std::to_string(virtualKeyCode) + (down ? " down" : " up"));
}

void HeadlessSyntheticInput::movePointer(Point to) {
    state_.setPointerLocation(to);
    reportLine("move " + coordinate(to.x) + " " + coordinate(to.y));
}

void HeadlessSyntheticInput::postButton(const ButtonEvent& event) {
    state_.setPointerLocation(event.at);
    ModifierState modifiers = state_.modifierState();
    modifiers.mouseButtons[buttonIndex(event.button)] = event.down;
    state_.setModifierState(modifiers);
    std::string line = std::string("click ") + buttonName(event.button) +
                       (event.down ? " press" : " release") + " at " + coordinate(event.at.x) +
                       " " + coordinate(event.at.y);
    if (event.down) {
        line += " count " + std::to_string(event.clickCount);
        struct Named {
            uint32_t bit;
            const char* name;
        };
        static constexpr Named kModifiers[] = {{click_modifier::kCommand, "command"},
                                               {click_modifier::kShift, "shift"},
                                               {click_modifier::kOption, "option"},
                                               {click_modifier::kControl, "control"}};
        for (const Named& modifier : kModifiers) {
            if (event.modifiers & modifier.bit) line.append(" ").append(modifier.name);
        }
    }
    reportLine(line);
}

}  // namespace quorvik::platform::headless
