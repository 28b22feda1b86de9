#include "platform/desktop/x11_keyboard_layout.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace quorvik::platform::desktop {
namespace {

// Sets the server's layout, and puts US back when it goes. setxkbmap alone does not change
// Xvfb's key map: the keymap it prints is compiled into the server with xkbcomp.
class ServerLayout {
  public:
    explicit ServerLayout(const std::string& layout) { ok_ = set(layout); }
    ~ServerLayout() { set("us"); }
    ServerLayout(const ServerLayout&) = delete;
    ServerLayout& operator=(const ServerLayout&) = delete;
    bool ok() const { return ok_; }

  private:
    static bool set(const std::string& layout) {
        const std::string command =
            "setxkbmap -layout " + layout + " -print | xkbcomp -w 0 - \"$DISPLAY\" 2>/dev/null";
        return std::system(command.c_str()) == 0;
    }
    bool ok_ = false;
};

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
