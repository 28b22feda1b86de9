#include "platform/headless/us_keyboard_layout.h"

#include <array>
#include <string_view>

namespace quorvik::platform::headless {

namespace {

// What each key types on a US keyboard with no modifier, by virtual key code; 0 for none.
// As under X11 with NumLock off: the keypad's digit keys move the cursor (no character),
// its operators and Enter type. Return, Tab, Escape, Backspace and Delete type their
// control characters.
constexpr std::array<char32_t, 128> kUsCharacters = [] {
    std::array<char32_t, 128> table{};
    // Codes 0x00 to 0x2F in order; the two zeros are set below (0x0A, the ISO key left of
    // Z, and 0x24, Return).
    using namespace std::string_view_literals;
    constexpr std::u32string_view kFirstKeys =
        U"asdfhgzxcv\0bqweryt123465=97-80]ou[ip\0lj'k;\\,/nm."sv;
    static_assert(kFirstKeys.size() == 0x30);
    for (size_t code = 0; code < kFirstKeys.size(); ++code)
        table[code] = kFirstKeys[code];
    table[0x0A] = U'<';   // ISO_Section: the key left of Z types < on a US ISO keyboard
    table[0x24] = U'\r';  // Return
    table[0x30] = U'\t';  // Tab
    table[0x31] = U' ';   // Space
    table[0x32] = U'`';   // Grave
    table[0x33] = 0x08;   // Delete (backspace)
    table[0x35] = 0x1B;   // Escape
    table[0x43] = U'*';   // keypad multiply
    table[0x45] = U'+';   // keypad plus
    table[0x4B] = U'/';   // keypad divide
    table[0x4C] = U'\r';  // keypad Enter
    table[0x4E] = U'-';   // keypad minus
    table[0x51] = U'=';   // keypad equals
    table[0x75] = 0x7F;   // forward delete
    return table;
}();

}  // namespace

std::optional<char32_t> UsKeyboardLayout::unmodifiedCharacter(uint16_t virtualKeyCode) const {
    if (virtualKeyCode >= kUsCharacters.size() || kUsCharacters[virtualKeyCode] == 0)
        return std::nullopt;
    return kUsCharacters[virtualKeyCode];
}

}  // namespace quorvik::platform::headless
