// Key names to virtual key codes and back: the fixed named keys, then what the active
// layout types, under the headless US layout and under a layout that differs from it.
#include "triggers/key_names.h"

#include <gtest/gtest.h>

#include "platform/headless/us_keyboard_layout.h"
#include "platform/virtual_key_codes.h"

namespace quorvik::triggers {
namespace {

struct NameCase {
    std::string_view name;
    uint16_t code;
};

TEST(KeyNames, NamesOnTheUsLayout) {
    platform::headless::UsKeyboardLayout us;
    KeyNames names(us);
    const NameCase cases[] = {
        // The named keys, whatever the case.
        {"return", 36},
        {"F5", 96},
        {"f5", 96},
        {"Keypad Enter", 76},
        {"esc", 53},
        {"space", 49},
        {"pagedown", 121},
        {"f19", 80},
        // Punctuation at its JIS place, whatever the layout types there.
        {".", 47},
        {"@", 33},
        {"[", 30},
        {"\\", 93},
        {"\u00a5", 93},
        {"_", 94},
        {"-", 27},
        // What the layout types, as written: lower-case letters, digits, the rest.
        {"a", 0},
        {"o", 31},
        {"k", 40},
        {"q", 12},
        {"1", 18},
        {"0", 29},
        // Two keys type "=": the keypad's, the later code, wins.
        {"=", 81},
        {"'", 39},
        {"`", 50},
        {"<", 10},
        // Not found: upper case, several characters, nothing, a key that types nothing.
        {"O", kNoKeyCode},
        {"A", kNoKeyCode},
        {"ab", kNoKeyCode},
        {"", kNoKeyCode},
        {"f20", kNoKeyCode},
        {"shift", kNoKeyCode},
    };
    for (const NameCase& testCase : cases)
        EXPECT_EQ(names.codeOf(testCase.name), testCase.code) << testCase.name;
}

TEST(KeyNames, CharactersOfCodes) {
    platform::headless::UsKeyboardLayout us;
    KeyNames names(us);
    EXPECT_EQ(names.characterOf(0), "a");
    EXPECT_EQ(names.characterOf(13), "w");
    EXPECT_EQ(names.characterOf(36), "\r");
    for (int64_t none : {int64_t(-1), int64_t(56), int64_t(122), int64_t(129), int64_t(70000)})
        EXPECT_EQ(names.characterOf(none), std::nullopt) << none;
}

// A German-like layout: y and z change places, and the key right of 0 types ß.
class GermanLayout final : public platform::KeyboardLayout {
  public:
    std::optional<char32_t> unmodifiedCharacter(uint16_t code) const override {
        ++asked;
        if (code == 6) return U'y';
        if (code == 16) return U'z';
        if (code == 27) return U'\u00df';
        return us.unmodifiedCharacter(code);
    }
    platform::headless::UsKeyboardLayout us;
    mutable int asked = 0;
};

TEST(KeyNames, TheLayoutTableFollowsTheLayoutAndIsBuiltOnce) {
    GermanLayout german;
    KeyNames names(german);
    EXPECT_EQ(german.asked, 0);  // nothing is read before a name needs the layout
    EXPECT_EQ(names.codeOf("f5"), 96);
    EXPECT_EQ(german.asked, 0);
    EXPECT_EQ(names.codeOf("z"), 16);
    EXPECT_EQ(names.codeOf("y"), 6);
    EXPECT_EQ(names.codeOf("\u00df"), 27);
    EXPECT_EQ(names.characterOf(27), "\u00df");
    // The punctuation names keep their JIS places on any layout.
    EXPECT_EQ(names.codeOf("-"), 27);
    const int reads = german.asked;
    EXPECT_EQ(names.codeOf("x"), 7);
    EXPECT_EQ(german.asked, reads);
}

// Two keys that type the same character: the later code wins.
class RepeatingLayout final : public platform::KeyboardLayout {
  public:
    std::optional<char32_t> unmodifiedCharacter(uint16_t code) const override {
        if (code == 3 || code == 90) return U'x';
        if (code == 4) return U'\U0001F600';  // beyond one UTF-16 unit: not kept
        return std::nullopt;
    }
};

TEST(KeyNames, ALaterKeyTypingTheSameCharacterWinsAndWideCharactersAreLeftOut) {
    RepeatingLayout layout;
    KeyNames names(layout);
    EXPECT_EQ(names.codeOf("x"), 90);
    EXPECT_EQ(names.characterOf(3), "x");
    EXPECT_EQ(names.codeOf("\U0001F600"), kNoKeyCode);
    EXPECT_EQ(names.characterOf(4), std::nullopt);
}

TEST(VirtualKeyCodes, PositionsOnLinuxKeyboards) {
    struct Position {
        uint16_t virtualKeyCode;
        std::optional<uint16_t> evdev;
        std::optional<uint8_t> xKeycode;
    };
    const Position positions[] = {
        {0x00, 30, 38},                      // A
        {0x24, 28, 36},                      // Return
        {0x31, 57, 65},                      // Space
        {0x7E, 103, 111},                    // Up
        {0x3F, 464, std::nullopt},           // Fn: beyond what X11 keycodes reach
        {0x34, std::nullopt, std::nullopt},  // no key
        {200, std::nullopt, std::nullopt},   // no code
    };
    for (const Position& position : positions) {
        EXPECT_EQ(platform::evdevCodeOfVirtualKey(position.virtualKeyCode), position.evdev)
            << position.virtualKeyCode;
        EXPECT_EQ(platform::xKeycodeOfVirtualKey(position.virtualKeyCode), position.xKeycode)
            << position.virtualKeyCode;
    }
}

}  // namespace
}  // namespace quorvik::triggers
