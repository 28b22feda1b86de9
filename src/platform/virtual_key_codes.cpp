#include "platform/virtual_key_codes.h"

#include <algorithm>
#include <iterator>

namespace quorvik::platform {

namespace {

struct KeyPosition {
    uint16_t virtualKeyCode;
    uint16_t evdevCode;
};

// From the kVK names of the system the scripts come from to the evdev key at the same
// place (KEY_… of linux/input-event-codes.h). Codes without a row have no Linux key.
constexpr KeyPosition kKeyPositions[] = {
    {0x00, 30},   // ANSI_A → KEY_A
    {0x01, 31},   // ANSI_S → KEY_S
    {0x02, 32},   // ANSI_D → KEY_D
    {0x03, 33},   // ANSI_F → KEY_F
    {0x04, 35},   // ANSI_H → KEY_H
    {0x05, 34},   // ANSI_G → KEY_G
    {0x06, 44},   // ANSI_Z → KEY_Z
    {0x07, 45},   // ANSI_X → KEY_X
    {0x08, 46},   // ANSI_C → KEY_C
    {0x09, 47},   // ANSI_V → KEY_V
    {0x0A, 86},   // ISO_Section → KEY_102ND
    {0x0B, 48},   // ANSI_B → KEY_B
    {0x0C, 16},   // ANSI_Q → KEY_Q
    {0x0D, 17},   // ANSI_W → KEY_W
    {0x0E, 18},   // ANSI_E → KEY_E
    {0x0F, 19},   // ANSI_R → KEY_R
    {0x10, 21},   // ANSI_Y → KEY_Y
    {0x11, 20},   // ANSI_T → KEY_T
    {0x12, 2},    // ANSI_1 → KEY_1
    {0x13, 3},    // ANSI_2 → KEY_2
    {0x14, 4},    // ANSI_3 → KEY_3
    {0x15, 5},    // ANSI_4 → KEY_4
    {0x16, 7},    // ANSI_6 → KEY_6
    {0x17, 6},    // ANSI_5 → KEY_5
    {0x18, 13},   // ANSI_Equal → KEY_EQUAL
    {0x19, 10},   // ANSI_9 → KEY_9
    {0x1A, 8},    // ANSI_7 → KEY_7
    {0x1B, 12},   // ANSI_Minus → KEY_MINUS
    {0x1C, 9},    // ANSI_8 → KEY_8
    {0x1D, 11},   // ANSI_0 → KEY_0
    {0x1E, 27},   // ANSI_RightBracket → KEY_RIGHTBRACE
    {0x1F, 24},   // ANSI_O → KEY_O
    {0x20, 22},   // ANSI_U → KEY_U
    {0x21, 26},   // ANSI_LeftBracket → KEY_LEFTBRACE
    {0x22, 23},   // ANSI_I → KEY_I
    {0x23, 25},   // ANSI_P → KEY_P
    {0x24, 28},   // Return → KEY_ENTER
    {0x25, 38},   // ANSI_L → KEY_L
    {0x26, 36},   // ANSI_J → KEY_J
    {0x27, 40},   // ANSI_Quote → KEY_APOSTROPHE
    {0x28, 37},   // ANSI_K → KEY_K
    {0x29, 39},   // ANSI_Semicolon → KEY_SEMICOLON
    {0x2A, 43},   // ANSI_Backslash → KEY_BACKSLASH
    {0x2B, 51},   // ANSI_Comma → KEY_COMMA
    {0x2C, 53},   // ANSI_Slash → KEY_SLASH
    {0x2D, 49},   // ANSI_N → KEY_N
    {0x2E, 50},   // ANSI_M → KEY_M
    {0x2F, 52},   // ANSI_Period → KEY_DOT
    {0x30, 15},   // Tab → KEY_TAB
    {0x31, 57},   // Space → KEY_SPACE
    {0x32, 41},   // ANSI_Grave → KEY_GRAVE
    {0x33, 14},   // Delete → KEY_BACKSPACE
    {0x35, 1},    // Escape → KEY_ESC
    {0x36, 126},  // RightCommand → KEY_RIGHTMETA
    {0x37, 125},  // Command → KEY_LEFTMETA
    {0x38, 42},   // Shift → KEY_LEFTSHIFT
    {0x39, 58},   // CapsLock → KEY_CAPSLOCK
    {0x3A, 56},   // Option → KEY_LEFTALT
    {0x3B, 29},   // Control → KEY_LEFTCTRL
    {0x3C, 54},   // RightShift → KEY_RIGHTSHIFT
    {0x3D, 100},  // RightOption → KEY_RIGHTALT
    {0x3E, 97},   // RightControl → KEY_RIGHTCTRL
    {0x3F, 464},  // Function → KEY_FN
    {0x40, 187},  // F17 → KEY_F17
    {0x41, 83},   // ANSI_KeypadDecimal → KEY_KPDOT
    {0x43, 55},   // ANSI_KeypadMultiply → KEY_KPASTERISK
    {0x45, 78},   // ANSI_KeypadPlus → KEY_KPPLUS
    {0x47, 69},   // ANSI_KeypadClear → KEY_NUMLOCK
    {0x48, 115},  // VolumeUp → KEY_VOLUMEUP
    {0x49, 114},  // VolumeDown → KEY_VOLUMEDOWN
    {0x4A, 113},  // Mute → KEY_MUTE
    {0x4B, 98},   // ANSI_KeypadDivide → KEY_KPSLASH
    {0x4C, 96},   // ANSI_KeypadEnter → KEY_KPENTER
    {0x4E, 74},   // ANSI_KeypadMinus → KEY_KPMINUS
    {0x4F, 188},  // F18 → KEY_F18
    {0x50, 189},  // F19 → KEY_F19
    {0x51, 117},  // ANSI_KeypadEquals → KEY_KPEQUAL
    {0x52, 82},   // ANSI_Keypad0 → KEY_KP0
    {0x53, 79},   // ANSI_Keypad1 → KEY_KP1
    {0x54, 80},   // ANSI_Keypad2 → KEY_KP2
    {0x55, 81},   // ANSI_Keypad3 → KEY_KP3
    {0x56, 75},   // ANSI_Keypad4 → KEY_KP4
    {0x57, 76},   // ANSI_Keypad5 → KEY_KP5
    {0x58, 77},   // ANSI_Keypad6 → KEY_KP6
    {0x59, 71},   // ANSI_Keypad7 → KEY_KP7
    {0x5A, 190},  // F20 → KEY_F20
    {0x5B, 72},   // ANSI_Keypad8 → KEY_KP8
    {0x5C, 73},   // ANSI_Keypad9 → KEY_KP9
    {0x5D, 124},  // JIS_Yen → KEY_YEN
    {0x5E, 89},   // JIS_Underscore → KEY_RO
    {0x5F, 95},   // JIS_KeypadComma → KEY_KPJPCOMMA
    {0x60, 63},   // F5 → KEY_F5
    {0x61, 64},   // F6 → KEY_F6
    {0x62, 65},   // F7 → KEY_F7
    {0x63, 61},   // F3 → KEY_F3
    {0x64, 66},   // F8 → KEY_F8
    {0x65, 67},   // F9 → KEY_F9
    {0x66, 123},  // JIS_Eisu → KEY_HANJA
    {0x67, 87},   // F11 → KEY_F11
    {0x68, 122},  // JIS_Kana → KEY_HANGEUL
    {0x69, 183},  // F13 → KEY_F13
    {0x6A, 186},  // F16 → KEY_F16
    {0x6B, 184},  // F14 → KEY_F14
    {0x6D, 68},   // F10 → KEY_F10
    {0x6F, 88},   // F12 → KEY_F12
    {0x71, 185},  // F15 → KEY_F15
    {0x72, 138},  // Help → KEY_HELP
    {0x73, 102},  // Home → KEY_HOME
    {0x74, 104},  // PageUp → KEY_PAGEUP
    {0x75, 111},  // ForwardDelete → KEY_DELETE
    {0x76, 62},   // F4 → KEY_F4
    {0x77, 107},  // End → KEY_END
    {0x78, 60},   // F2 → KEY_F2
    {0x79, 109},  // PageDown → KEY_PAGEDOWN
    {0x7A, 59},   // F1 → KEY_F1
    {0x7B, 105},  // LeftArrow → KEY_LEFT
    {0x7C, 106},  // RightArrow → KEY_RIGHT
    {0x7D, 108},  // DownArrow → KEY_DOWN
    {0x7E, 103},  // UpArrow → KEY_UP
};

// X11 keycodes are one byte: evdev codes above 247 have none.
constexpr uint16_t kLargestXKeycode = 255;
constexpr uint16_t kXKeycodeOffset = 8;

}  // namespace

std::optional<uint16_t> evdevCodeOfVirtualKey(uint16_t virtualKeyCode) {
    const auto* found =
        std::find_if(std::begin(kKeyPositions), std::end(kKeyPositions),
                     [&](const KeyPosition& key) { return key.virtualKeyCode == virtualKeyCode; });
    if (found == std::end(kKeyPositions)) return std::nullopt;
    return found->evdevCode;
}

std::optional<uint8_t> xKeycodeOfVirtualKey(uint16_t virtualKeyCode) {
    const std::optional<uint16_t> evdev = evdevCodeOfVirtualKey(virtualKeyCode);
    if (!evdev || *evdev + kXKeycodeOffset > kLargestXKeycode) return std::nullopt;
    return uint8_t(*evdev + kXKeycodeOffset);
}

}  // namespace quorvik::platform
