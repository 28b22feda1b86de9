#include "platform/desktop/shortcut_trigger.h"

#include <algorithm>
#include <iterator>

namespace quorvik::platform::desktop {

namespace {

struct KeysymName {
    uint16_t virtualKeyCode;
    std::string_view name;
};

// What each key types under the US layout of xkeyboard-config (pc105, us, inet(evdev)), by
// the names of xkbcommon-keysyms.h without their XKB_KEY_ prefix. A compositor matches a
// trigger against the keysym the key produces, so the keys past F12 carry what that layout
// gives them, not their legends. The keypad's keys are named by what they type with Num Lock
// on. Codes without a row (the modifiers, the Japanese keys, F19, no key) have no name.
constexpr KeysymName kKeysymNames[] = {
    {0x00, "a"},
    {0x01, "s"},
    {0x02, "d"},
    {0x03, "f"},
    {0x04, "h"},
    {0x05, "g"},
    {0x06, "z"},
    {0x07, "x"},
    {0x08, "c"},
    {0x09, "v"},
    {0x0A, "less"},  // ISO_Section: the key beside the left Shift of an ISO keyboard
    {0x0B, "b"},
    {0x0C, "q"},
    {0x0D, "w"},
    {0x0E, "e"},
    {0x0F, "r"},
    {0x10, "y"},
    {0x11, "t"},
    {0x12, "1"},
    {0x13, "2"},
    {0x14, "3"},
    {0x15, "4"},
    {0x16, "6"},
    {0x17, "5"},
    {0x18, "equal"},
    {0x19, "9"},
    {0x1A, "7"},
    {0x1B, "minus"},
    {0x1C, "8"},
    {0x1D, "0"},
    {0x1E, "bracketright"},
    {0x1F, "o"},
    {0x20, "u"},
    {0x21, "bracketleft"},
    {0x22, "i"},
    {0x23, "p"},
    {0x24, "Return"},
    {0x25, "l"},
    {0x26, "j"},
    {0x27, "apostrophe"},
    {0x28, "k"},
    {0x29, "semicolon"},
    {0x2A, "backslash"},
    {0x2B, "comma"},
    {0x2C, "slash"},
    {0x2D, "n"},
    {0x2E, "m"},
    {0x2F, "period"},
    {0x30, "Tab"},
    {0x31, "space"},
    {0x32, "grave"},
    {0x33, "BackSpace"},  // Delete: the key a PC keyboard labels Backspace
    {0x35, "Escape"},
    {0x40, "XF86Launch8"},  // F17
    {0x41, "KP_Decimal"},
    {0x43, "KP_Multiply"},
    {0x45, "KP_Add"},
    {0x47, "Num_Lock"},  // KeypadClear sits where a PC keypad has Num Lock
    {0x48, "XF86AudioRaiseVolume"},
    {0x49, "XF86AudioLowerVolume"},
    {0x4A, "XF86AudioMute"},
    {0x4B, "KP_Divide"},
    {0x4C, "KP_Enter"},
    {0x4E, "KP_Subtract"},
    {0x4F, "XF86Launch9"},  // F18
    {0x51, "KP_Equal"},
    {0x52, "KP_0"},
    {0x53, "KP_1"},
    {0x54, "KP_2"},
    {0x55, "KP_3"},
    {0x56, "KP_4"},
    {0x57, "KP_5"},
    {0x58, "KP_6"},
    {0x59, "KP_7"},
    {0x5A, "XF86AudioMicMute"},  // F20
    {0x5B, "KP_8"},
    {0x5C, "KP_9"},
    {0x60, "F5"},
    {0x61, "F6"},
    {0x62, "F7"},
    {0x63, "F3"},
    {0x64, "F8"},
    {0x65, "F9"},
    {0x67, "F11"},
    {0x69, "XF86Tools"},    // F13
    {0x6A, "XF86Launch7"},  // F16
    {0x6B, "XF86Launch5"},  // F14
    {0x6D, "F10"},
    {0x6F, "F12"},
    {0x71, "XF86Launch6"},  // F15
    {0x72, "Help"},
    {0x73, "Home"},
    {0x74, "Page_Up"},
    {0x75, "Delete"},  // ForwardDelete
    {0x76, "F4"},
    {0x77, "End"},
    {0x78, "F2"},
    {0x79, "Page_Down"},
    {0x7A, "F1"},
    {0x7B, "Left"},
    {0x7C, "Right"},
    {0x7D, "Down"},
    {0x7E, "Up"},
};

struct ModifierName {
    uint32_t bit;
    std::string_view name;
};

// The order the trigger lists them in.
constexpr ModifierName kModifierNames[] = {
    {hot_key_modifier::kCommand, "LOGO"},
    {hot_key_modifier::kControl, "CTRL"},
    {hot_key_modifier::kOption, "ALT"},
    {hot_key_modifier::kShift, "SHIFT"},
};

}  // namespace

std::optional<std::string_view> keysymNameOfVirtualKey(uint16_t virtualKeyCode) {
    const auto* found =
        std::find_if(std::begin(kKeysymNames), std::end(kKeysymNames),
                     [&](const KeysymName& key) { return key.virtualKeyCode == virtualKeyCode; });
    if (found == std::end(kKeysymNames)) return std::nullopt;
    return found->name;
}

std::optional<std::string> shortcutTriggerOf(KeyCombination combination) {
    const std::optional<std::string_view> key = keysymNameOfVirtualKey(combination.virtualKeyCode);
    if (!key) return std::nullopt;
    std::string trigger;
    for (const ModifierName& modifier : kModifierNames) {
        if ((combination.modifiers & modifier.bit) == 0) continue;
        trigger += modifier.name;
        trigger += '+';
    }
    trigger += *key;
    return trigger;
}

}  // namespace quorvik::platform::desktop
