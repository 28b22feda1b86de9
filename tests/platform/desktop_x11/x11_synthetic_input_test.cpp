#include "platform/desktop/x11_synthetic_input.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "x11_test_support.h"

extern char** environ;

namespace quorvik::platform::desktop {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// X keycodes of the keys the tests post: evdev codes (linux/input-event-codes.h) plus 8.
constexpr unsigned kKeycodeQ = 16 + 8;
constexpr unsigned kKeycodeW = 17 + 8;
constexpr unsigned kKeycodeReturn = 28 + 8;
constexpr unsigned kKeycodeUp = 103 + 8;

// The modifier bits of an X event's state that clicks can ask for.
constexpr unsigned kClickModifierMasks = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

// What an input event told its window, in the few fields the tests compare.
struct Seen {
    int type = 0;
    unsigned detail = 0;  // the keycode or the button
    int x = 0, y = 0;     // in the window
    int rootX = 0, rootY = 0;
    unsigned state = 0;
    KeySym keysym = NoSymbol;  // of a key event, under its state
    bool operator==(const Seen&) const = default;
};

Seen seen(XEvent& event) {
    Seen result;
    result.type = event.type;
    if (event.type == KeyPress || event.type == KeyRelease) {
        const XKeyEvent& key = event.xkey;
        result = {key.type, key.keycode, key.x, key.y, key.x_root, key.y_root, key.state};
        std::array<char, 16> text{};
        XLookupString(&event.xkey, text.data(), int(text.size()), &result.keysym, nullptr);
    } else if (event.type == ButtonPress || event.type == ButtonRelease) {
        const XButtonEvent& button = event.xbutton;
        result = {button.type,   button.button, button.x,    button.y,
                  button.x_root, button.y_root, button.state};
    }
    return result;
}

std::vector<Seen> ofType(const std::vector<Seen>& events, std::initializer_list<int> types) {
    std::vector<Seen> kept;
    for (const Seen& event : events) {
        if (std::find(types.begin(), types.end(), event.type) != types.end()) kept.push_back(event);
    }
    return kept;
}

// Waits until the connection has an event or the deadline passes; whether it has one.
bool waitForEvent(Display* display, Clock::time_point deadline) {
    while (XPending(display) == 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms) return false;
        pollfd readable{ConnectionNumber(display), POLLIN, 0};
        poll(&readable, 1, int(left.count()));
    }
    return true;
}

// A window of the test's own connection that covers most of the screen, has the keyboard
// focus and records the keys, buttons and motion that reach it, with X11SyntheticInput on a
// connection of its own posting the input.
class X11SyntheticInputTest : public ::testing::Test {
  protected:
    static constexpr int kWindowX = 40;
    static constexpr int kWindowY = 30;

    void SetUp() override {
        ASSERT_TRUE(x_.ok()) << "no X display: run the tests through run_with_xvfb.sh";
        Result<std::unique_ptr<X11SyntheticInput>> opened = X11SyntheticInput::open();
        ASSERT_TRUE(opened) << opened.error().message;
        input_ = std::move(opened).value();
        markKeycode_ = XKeysymToKeycode(x_.get(), XK_F12);
        ASSERT_NE(markKeycode_, 0u);
        ASSERT_NO_FATAL_FAILURE(showWindow());
    }

    // A test that fails half way must not leave keys, buttons or locks down for the next one.
    void TearDown() override {
        if (!x_.ok()) return;
        XkbLockModifiers(x_.get(), XkbUseCoreKbd, 0xFF, 0);
        std::array<char, 32> keys{};
        XQueryKeymap(x_.get(), keys.data());
        for (unsigned keycode = 8; keycode < 256; ++keycode) {
            if (isDown(keys, keycode)) XTestFakeKeyEvent(x_.get(), keycode, False, CurrentTime);
        }
        const unsigned mask = pointer().mask;
        for (unsigned button = 1; button <= 5; ++button) {
            if (mask & (Button1Mask << (button - 1)))
                XTestFakeButtonEvent(x_.get(), button, False, CurrentTime);
        }
        x_.sync();
    }

    void showWindow() {
        Display* display = x_.get();
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                ButtonReleaseMask | PointerMotionMask | StructureNotifyMask;
        window_ = XCreateWindow(display, x_.root(), kWindowX, kWindowY, 900, 700, 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask,
                                &attributes);
        XMapWindow(display, window_);
        const auto deadline = Clock::now() + 5s;
        XEvent event{};
        do {
            ASSERT_TRUE(waitForEvent(display, deadline)) << "the test window was not mapped";
            XNextEvent(display, &event);
        } while (event.type != MapNotify || event.xmap.window != window_);
        XSetInputFocus(display, window_, RevertToParent, CurrentTime);
        x_.sync();
    }

    // The events that reached the window up to now. The test's connection then taps a mark
    // key: the server delivers input in the order it was made, so once the mark arrives
    // everything posted before has arrived too. Nothing when the mark did not come in time.
    std::optional<std::vector<Seen>> eventsSoFar() {
        Display* display = x_.get();
        XTestFakeKeyEvent(display, markKeycode_, True, CurrentTime);
        XTestFakeKeyEvent(display, markKeycode_, False, CurrentTime);
        x_.sync();
        std::vector<Seen> events;
        const auto deadline = Clock::now() + 5s;
        while (waitForEvent(display, deadline)) {
            XEvent event{};
            XNextEvent(display, &event);
            if (event.xany.window != window_) continue;
            const Seen input = seen(event);
            if (input.type == KeyRelease && input.detail == markKeycode_) return events;
            if (input.type == KeyPress && input.detail == markKeycode_) continue;
            if (input.type == KeyPress || input.type == KeyRelease || input.type == ButtonPress ||
                input.type == ButtonRelease || input.type == MotionNotify)
                events.push_back(input);
        }
        return std::nullopt;
    }

    struct PointerState {
        Point at;
        unsigned mask = 0;
    };
    PointerState pointer() {
        Window root = None, child = None;
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        unsigned mask = 0;
        XQueryPointer(x_.get(), x_.root(), &root, &child, &rootX, &rootY, &windowX, &windowY,
                      &mask);
        return {{double(rootX), double(rootY)}, mask};
    }

    static bool isDown(const std::array<char, 32>& keys, unsigned keycode) {
        return (static_cast<unsigned char>(keys[keycode / 8]) >> (keycode % 8)) & 1;
    }
    bool keyIsDown(KeySym keysym) {
        std::array<char, 32> keys{};
        XQueryKeymap(x_.get(), keys.data());
        return isDown(keys, XKeysymToKeycode(x_.get(), keysym));
    }

    int screenWidth() { return DisplayWidth(x_.get(), DefaultScreen(x_.get())); }
    int screenHeight() { return DisplayHeight(x_.get(), DefaultScreen(x_.get())); }

    x11test::TestDisplay x_;
    std::unique_ptr<X11SyntheticInput> input_;
    Window window_ = None;
    unsigned markKeycode_ = 0;
};

void PrintTo(const Seen& event, std::ostream* out) {
    *out << "{type=" << event.type << " detail=" << event.detail << " at=" << event.x << ','
         << event.y << " root=" << event.rootX << ',' << event.rootY << " state=0x" << std::hex
         << event.state << std::dec << " keysym=" << event.keysym << '}';
}

// --- Keys ---

TEST_F(X11SyntheticInputTest, AKeyArrivesAtItsPhysicalPositionUnderTheUsLayout) {
    constexpr uint16_t kShift = 0x38;
    struct Row {
        const char* label;
        std::optional<uint16_t> heldModifier;
        uint16_t virtualKeyCode;
        unsigned keycode;
        KeySym keysym;
    };
    const Row rows[] = {
        {"Q", std::nullopt, 0x0C, kKeycodeQ, XK_q},
        {"Shift held around W", kShift, 0x0D, kKeycodeW, XK_W},
        {"Return", std::nullopt, 0x24, kKeycodeReturn, XK_Return},
        {"Up arrow", std::nullopt, 0x7E, kKeycodeUp, XK_Up},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        if (row.heldModifier) input_->postKey(*row.heldModifier, true);
        input_->postKey(row.virtualKeyCode, true);
        input_->postKey(row.virtualKeyCode, false);
        if (row.heldModifier) input_->postKey(*row.heldModifier, false);

        const std::optional<std::vector<Seen>> events = eventsSoFar();
        ASSERT_TRUE(events) << "the input did not arrive";
        std::vector<Seen> ofTheKey;
        for (const Seen& event : ofType(*events, {KeyPress, KeyRelease}))
            if (event.detail == row.keycode) ofTheKey.push_back(event);
        ASSERT_EQ(ofTheKey.size(), 2u);
        EXPECT_EQ(ofTheKey[0].type, KeyPress);
        EXPECT_EQ(ofTheKey[0].keysym, row.keysym);
        EXPECT_EQ(ofTheKey[1].type, KeyRelease);
        EXPECT_FALSE(keyIsDown(XK_Shift_L));
    }
}

TEST_F(X11SyntheticInputTest, CodesWithoutAnXKeyPostNothing) {
    // 0x34 has no key, 0x3F (fn) has an evdev code above X's byte-sized keycodes, and 200
    // and 0xFFFF are beyond the virtual key codes.
    for (const uint16_t code : {uint16_t(0x34), uint16_t(0x3F), uint16_t(200), uint16_t(0xFFFF)}) {
        input_->postKey(code, true);
        input_->postKey(code, false);
    }
    const std::optional<std::vector<Seen>> events = eventsSoFar();
    ASSERT_TRUE(events) << "the mark did not arrive";
    EXPECT_EQ(ofType(*events, {KeyPress, KeyRelease}), std::vector<Seen>{});
}

// --- The pointer ---

TEST_F(X11SyntheticInputTest, ThePointerGoesToTheNearestPixelOnTheScreen) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const double right = screenWidth() - 1, bottom = screenHeight() - 1;
    struct Row {
        const char* label;
        Point to;
        Point expected;
    };
    const Row rows[] = {
        {"a point on the screen", {123, 234}, {123, 234}},
        {"fractions round to the nearest pixel", {10.6, 20.4}, {11, 20}},
        {"left of and above the screen", {-5, -7}, {0, 0}},
        {"far beyond the screen", {1e300, -1e300}, {right, 0}},
        {"infinities", {-kInfinity, kInfinity}, {0, bottom}},
        // 16 bits on the wire would make these 100,200 and 100,5.
        {"beyond 16 bits", {65536 + 100, 65536 + 200}, {right, bottom}},
        {"below 16 bits", {-65536 + 100, 5}, {0, 5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        input_->movePointer(row.to);
        EXPECT_EQ(pointer().at, row.expected) << "at " << pointer().at.x << ',' << pointer().at.y;
    }
}

TEST_F(X11SyntheticInputTest, ANaNPointMovesNothing) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    input_->movePointer({300, 310});
    for (const Point to : {Point{kNaN, 50}, Point{50, kNaN}, Point{kNaN, kNaN}}) {
        input_->movePointer(to);
        EXPECT_EQ(pointer().at, (Point{300, 310})) << to.x << ',' << to.y;
    }
}

// --- Buttons ---

TEST_F(X11SyntheticInputTest, AClickIsPressedWhereAskedAndReleasedWhereAsked) {
    struct Row {
        MouseButton button;
        unsigned xButton;
    };
    for (const Row row :
         {Row{MouseButton::Left, 1}, Row{MouseButton::Middle, 2}, Row{MouseButton::Right, 3}}) {
        SCOPED_TRACE(row.xButton);
        input_->postButton({row.button, true, {150, 170}});
        input_->postButton({row.button, false, {161, 175}});

        const std::optional<std::vector<Seen>> events = eventsSoFar();
        ASSERT_TRUE(events) << "the input did not arrive";
        const std::vector<Seen> buttons = ofType(*events, {ButtonPress, ButtonRelease});
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[0].type, ButtonPress);
        EXPECT_EQ(buttons[0].detail, row.xButton);
        EXPECT_EQ(buttons[0].rootX, 150);
        EXPECT_EQ(buttons[0].rootY, 170);
        EXPECT_EQ(buttons[0].x, 150 - kWindowX);
        EXPECT_EQ(buttons[0].y, 170 - kWindowY);
        EXPECT_EQ(buttons[1].type, ButtonRelease);
        EXPECT_EQ(buttons[1].detail, row.xButton);
        EXPECT_EQ(buttons[1].rootX, 161);
        EXPECT_EQ(buttons[1].rootY, 175);
        EXPECT_EQ(pointer().mask & (Button1Mask | Button2Mask | Button3Mask), 0u);
    }
}

TEST_F(X11SyntheticInputTest, AClickCountBecomesThatManyClicksAtThePoint) {
    // Five is the most: beyond it, the count is held there.
    struct Row {
        int64_t clickCount;
        size_t clicks;
    };
    const Row rows[] = {
        {-1, 1}, {0, 1}, {1, 1}, {2, 2},
        {3, 3},  {5, 5}, {6, 5}, {std::numeric_limits<int64_t>::max(), 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clickCount);
        ButtonEvent press{MouseButton::Left, true, {200, 210}, row.clickCount};
        input_->postButton(press);
        input_->postButton({MouseButton::Left, false, {200, 210}});

        const std::optional<std::vector<Seen>> events = eventsSoFar();
        ASSERT_TRUE(events) << "the input did not arrive";
        const std::vector<Seen> buttons = ofType(*events, {ButtonPress, ButtonRelease});
        ASSERT_EQ(buttons.size(), 2 * row.clicks);
        for (size_t index = 0; index < buttons.size(); ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(buttons[index].type, index % 2 == 0 ? ButtonPress : ButtonRelease);
            EXPECT_EQ(buttons[index].detail, 1u);
            EXPECT_EQ(buttons[index].rootX, 200);
            EXPECT_EQ(buttons[index].rootY, 210);
        }
    }
}

TEST_F(X11SyntheticInputTest, ModifiersAreHeldForThePressOnly) {
    using namespace click_modifier;
    struct Row {
        const char* label;
        uint32_t modifiers;
        int64_t clickCount;
        unsigned mask;
    };
    const Row rows[] = {
        {"command", kCommand, 1, Mod4Mask},
        {"shift", kShift, 1, ShiftMask},
        {"option", kOption, 1, Mod1Mask},
        {"control", kControl, 1, ControlMask},
        {"control and shift", kControl | kShift, 1, ControlMask | ShiftMask},
        {"all four", kCommand | kShift | kOption | kControl, 1, kClickModifierMasks},
        {"control on each press of a double click", kControl, 2, ControlMask},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        input_->postButton({MouseButton::Left, true, {220, 230}, row.clickCount, row.modifiers});
        input_->postButton({MouseButton::Left, false, {220, 230}});

        const std::optional<std::vector<Seen>> events = eventsSoFar();
        ASSERT_TRUE(events) << "the input did not arrive";
        const std::vector<Seen> presses = ofType(*events, {ButtonPress});
        const std::vector<Seen> releases = ofType(*events, {ButtonRelease});
        ASSERT_EQ(presses.size(), size_t(row.clickCount));
        ASSERT_FALSE(releases.empty());
        for (const Seen& press : presses)
            EXPECT_EQ(press.state & kClickModifierMasks, row.mask);
        EXPECT_EQ(releases.back().state & kClickModifierMasks, 0u);
        EXPECT_EQ(pointer().mask & kClickModifierMasks, 0u);
        for (const KeySym key : {XK_Super_L, XK_Shift_L, XK_Alt_L, XK_Control_L})
            EXPECT_FALSE(keyIsDown(key)) << XKeysymToString(key);
    }
}

TEST_F(X11SyntheticInputTest, AModifierHeldBeforeTheClickStaysHeld) {
    constexpr uint16_t kShift = 0x38;
    input_->postKey(kShift, true);
    input_->postButton({MouseButton::Left,
                        true,
                        {240, 250},
                        1,
                        click_modifier::kShift | click_modifier::kControl});
    input_->postButton({MouseButton::Left, false, {240, 250}});

    const std::optional<std::vector<Seen>> events = eventsSoFar();
    ASSERT_TRUE(events) << "the input did not arrive";
    const std::vector<Seen> buttons = ofType(*events, {ButtonPress, ButtonRelease});
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].state & kClickModifierMasks, unsigned(ShiftMask | ControlMask));
    EXPECT_EQ(buttons[1].state & kClickModifierMasks, unsigned(ShiftMask));
    EXPECT_TRUE(keyIsDown(XK_Shift_L));
    EXPECT_FALSE(keyIsDown(XK_Control_L));
    input_->postKey(kShift, false);
    EXPECT_FALSE(keyIsDown(XK_Shift_L));
}

TEST_F(X11SyntheticInputTest, ModifierKeysAreFoundInTheLayoutOfTheMomentOfTheClick) {
    // A click with control before the change, so that keycodes looked up then and kept
    // belong to the old layout. Then Control_L moves to the Caps Lock key and Caps Lock to
    // the left Control key: a keycode kept from before would lock the capitals instead.
    input_->postButton({MouseButton::Left, true, {260, 270}, 1, click_modifier::kControl});
    input_->postButton({MouseButton::Left, false, {260, 270}});
    ASSERT_TRUE(eventsSoFar());
    const x11test::ServerLayout swapped("us", "ctrl:swapcaps");
    ASSERT_TRUE(swapped.ok()) << "setting the layout failed";
    input_->postButton({MouseButton::Left, true, {260, 270}, 1, click_modifier::kControl});
    input_->postButton({MouseButton::Left, false, {260, 270}});

    const std::optional<std::vector<Seen>> events = eventsSoFar();
    ASSERT_TRUE(events) << "the input did not arrive";
    const std::vector<Seen> presses = ofType(*events, {ButtonPress});
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].state & (ControlMask | LockMask), unsigned(ControlMask));
    EXPECT_EQ(pointer().mask & (ControlMask | LockMask), 0u);
}

TEST_F(X11SyntheticInputTest, NaNOrFarAwayClicksLeaveNoButtonDown) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // A press at no point at all posts nothing.
    input_->postButton({MouseButton::Left, true, {kNaN, 100}});
    std::optional<std::vector<Seen>> events = eventsSoFar();
    ASSERT_TRUE(events) << "the mark did not arrive";
    EXPECT_EQ(ofType(*events, {ButtonPress, ButtonRelease}), std::vector<Seen>{});
    EXPECT_EQ(pointer().mask & Button1Mask, 0u);

    // A press far away happens at the screen's edge; a release at no point still lets the
    // button go, where the pointer is.
    input_->postButton({MouseButton::Left, true, {1e300, -1e300}});
    EXPECT_EQ(pointer().at, (Point{double(screenWidth() - 1), 0}));
    EXPECT_NE(pointer().mask & Button1Mask, 0u);
    input_->postButton({MouseButton::Left, false, {kNaN, kNaN}});
    EXPECT_EQ(pointer().at, (Point{double(screenWidth() - 1), 0}));
    EXPECT_EQ(pointer().mask & Button1Mask, 0u);
}

// --- Opening ---

// A second X server for one test, without the XTEST extension. Xvfb picks a free display
// number and writes it to a pipe once it accepts connections.
class ServerWithoutXTest {
  public:
    ServerWithoutXTest() {
        int ends[2];
        if (pipe(ends) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* arguments[] = {"Xvfb", "-displayfd", "3",     "-nolisten",
                                   "tcp",  "-extension", "XTEST", nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(arguments), environ) ==
            0)
            pid_ = pid;
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        if (pid_ > 0) display_ = readDisplayNumber(ends[0]);
        close(ends[0]);
    }
    ~ServerWithoutXTest() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    ServerWithoutXTest(const ServerWithoutXTest&) = delete;
    ServerWithoutXTest& operator=(const ServerWithoutXTest&) = delete;

    // ":N", or empty when the server did not start in time.
    const std::string& display() const { return display_; }

  private:
    static std::string readDisplayNumber(int descriptor) {
        std::string number;
        const auto deadline = Clock::now() + 10s;
        while (number.empty() || number.back() != '\n') {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd readable{descriptor, POLLIN, 0};
            if (left <= 0ms || poll(&readable, 1, int(left.count())) <= 0) return {};
            char buffer[16];
            const ssize_t count = read(descriptor, buffer, sizeof buffer);
            if (count <= 0) return {};
            number.append(buffer, size_t(count));
        }
        number.pop_back();
        return ':' + number;
    }

    pid_t pid_ = 0;
    std::string display_;
};

TEST(X11SyntheticInputOpen, FailsClearlyWithoutTheDisplayOrItsXTest) {
    const Result<std::unique_ptr<X11SyntheticInput>> missing = X11SyntheticInput::open(":987");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find(":987"), std::string::npos) << missing.error().message;

    const ServerWithoutXTest server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb without XTEST did not start";
    const Result<std::unique_ptr<X11SyntheticInput>> withoutXTest =
        X11SyntheticInput::open(server.display());
    ASSERT_FALSE(withoutXTest);
    EXPECT_NE(withoutXTest.error().message.find("XTEST"), std::string::npos)
        << withoutXTest.error().message;
}

}  // namespace
}  // namespace quorvik::platform::desktop
