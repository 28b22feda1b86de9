#include "platform/desktop/x11_keyboard_layout.h"

#include <string>

#include <gtest/gtest.h>

#include "x11_test_support.h"

namespace quorvik::platform::desktop {
namespace {

using x11test::ServerLayout;

struct Typed {
    uint16_t virtualKeyCode;
    std::optional<char32_t> character;
};

void expectTyped(const std::string& layoutName, std::initializer_list<Typed> keys) {
    const ServerLayout server(layoutName);
    ASSERT_TRUE(server.ok()) << "setting the layout " << layoutName << " failed";
    auto layout = X11KeyboardLayout::open();
    ASSERT_TRUE(layout) << layout.error().message;
    for (const Typed& key : keys) {
        EXPECT_EQ((*layout)->unmodifiedCharacter(key.virtualKeyCode), key.character)
            << layoutName << ", virtual key " << key.virtualKeyCode;
    }
}

TEST(X11KeyboardLayout, WhatKeysTypeUnderTheActiveLayout) {
    expectTyped("us", {
                          {0x00, U'a'},          // A
                          {0x06, U'z'},          // Z
                          {0x10, U'y'},          // Y
                          {0x1B, U'-'},          // the key right of 0
                          {0x29, U';'},          // the key right of L
                          {0x24, U'\r'},         // Return
                          {0x30, U'\t'},         // Tab
                          {0x7E, std::nullopt},  // Up types nothing
                          {0x38, std::nullopt},  // Shift
                          {0x34, std::nullopt},  // no such key
                      });
    expectTyped("de", {
                          {0x00, U'a'},
                          {0x06, U'y'},
                          {0x10, U'z'},
                          {0x1B, U'\u00df'},  // ß
                          {0x29, U'\u00f6'},  // ö
                      });
}

}  // namespace
}  // namespace quorvik::platform::desktop
