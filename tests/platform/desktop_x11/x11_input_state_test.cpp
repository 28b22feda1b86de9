#include "platform/desktop/x11_input_state.h"

#include <functional>

#include <gtest/gtest.h>

#include "x11_test_support.h"

namespace quorvik::platform::desktop {
namespace {

// Drives the server's keyboard and pointer through XTest, as the user's hands would.
class X11InputStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(x_.ok()) << "no X display: run the tests through run_with_xvfb.sh";
        int event = 0, error = 0, major = 0, minor = 0;
        ASSERT_TRUE(XTestQueryExtension(x_.get(), &event, &error, &major, &minor));
        Result<std::unique_ptr<X11InputState>> opened = X11InputState::open();
        ASSERT_TRUE(opened) << opened.error().message;
        input_ = std::move(opened).value();
    }

    unsigned keycodeOf(const char* keysym) {
        return XKeysymToKeycode(x_.get(), XStringToKeysym(keysym));
    }
    void key(unsigned keycode, bool down) {
        XTestFakeKeyEvent(x_.get(), keycode, down, CurrentTime);
        x_.sync();
    }
    void tap(unsigned keycode) {
        key(keycode, true);
        key(keycode, false);
    }
    void button(unsigned number, bool down) {
        XTestFakeButtonEvent(x_.get(), number, down, CurrentTime);
        x_.sync();
    }

    x11test::TestDisplay x_;
    std::unique_ptr<X11InputState> input_;
};

TEST_F(X11InputStateTest, EachHeldKeyOrButtonShowsInItsOwnField) {
    enum class Kind { Key, Button };
    struct Row {
        const char* held;
        Kind kind;
        unsigned code;
        std::function<void(ModifierState&)> expect;
    };
    const std::vector<Row> rows = {
        {"Shift", Kind::Key, keycodeOf("Shift_L"), [](auto& state) { state.shift = true; }},
        {"Control", Kind::Key, keycodeOf("Control_L"), [](auto& state) { state.control = true; }},
        {"Alt", Kind::Key, keycodeOf("Alt_L"), [](auto& state) { state.option = true; }},
        {"Super", Kind::Key, keycodeOf("Super_L"), [](auto& state) { state.command = true; }},
        {"JIS Eisu (evdev KEY_HANJA)", Kind::Key, 123 + 8, [](auto& state) { state.eisuu = true; }},
        {"JIS Kana (evdev KEY_HANGEUL)", Kind::Key, 122 + 8,
         [](auto& state) { state.kana = true; }},
        {"left button", Kind::Button, 1, [](auto& state) { state.mouseButtons[0] = true; }},
        {"right button", Kind::Button, 3, [](auto& state) { state.mouseButtons[1] = true; }},
        {"middle button", Kind::Button, 2, [](auto& state) { state.mouseButtons[2] = true; }},
        {"button 4", Kind::Button, 4, [](auto& state) { state.mouseButtons[3] = true; }},
        {"button 5", Kind::Button, 5, [](auto& state) { state.mouseButtons[4] = true; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.held);
        ASSERT_NE(row.code, 0u);
        ModifierState expected;
        row.expect(expected);
        row.kind == Kind::Key ? key(row.code, true) : button(row.code, true);
        EXPECT_EQ(input_->modifierState(), expected);
        row.kind == Kind::Key ? key(row.code, false) : button(row.code, false);
        EXPECT_EQ(input_->modifierState(), ModifierState{});
    }
}

TEST_F(X11InputStateTest, CapsLockIsOnBetweenTwoTaps) {
    const unsigned capsLock = keycodeOf("Caps_Lock");
    ASSERT_NE(capsLock, 0u);
    ASSERT_FALSE(input_->modifierState().capsLock);
    tap(capsLock);
    ModifierState locked;
    locked.capsLock = true;
    EXPECT_EQ(input_->modifierState(), locked);
    tap(capsLock);
    EXPECT_EQ(input_->modifierState(), ModifierState{});
}

TEST_F(X11InputStateTest, ThePointerIsWhereItWasMoved) {
    for (const Point target : {Point{123, 456}, Point{0, 0}, Point{1279, 799}}) {
        XTestFakeMotionEvent(x_.get(), -1, int(target.x), int(target.y), CurrentTime);
        x_.sync();
        EXPECT_EQ(input_->pointerLocation(), target) << target.x << ',' << target.y;
    }
}

TEST(X11InputStateOpen, AMissingDisplayIsAnError) {
    const Result<std::unique_ptr<X11InputState>> opened = X11InputState::open(":987");
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().message.find(":987"), std::string::npos) << opened.error().message;
}

}  // namespace
}  // namespace quorvik::platform::desktop
