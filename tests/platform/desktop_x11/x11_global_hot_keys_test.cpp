#include "platform/desktop/x11_global_hot_keys.h"

#include <bit>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop/x11_display.h"
#include "x11_test_support.h"

namespace quorvik::platform::desktop {
namespace {

using hot_key_modifier::kCommand;
using hot_key_modifier::kControl;
using hot_key_modifier::kOption;
using hot_key_modifier::kShift;
using Registration = GlobalHotKeys::Registration;

// Virtual key codes: the US keys K, J and L, and F5.
constexpr uint16_t kVirtualK = 0x28;
constexpr uint16_t kVirtualJ = 0x26;
constexpr uint16_t kVirtualL = 0x25;
constexpr uint16_t kVirtualF5 = 0x60;

const KeyCombination kControlOptionK{kVirtualK, kControl | kOption};

// What each check presses last: its hot key firing shows that every press before it has
// been handled, so that what did not fire by then never will.
const KeyCombination kProbe{kVirtualF5, kControl | kShift};
constexpr const char* kProbeName = "probe";

// The modifier bit (Mod1 to Mod5) of the key that types the keysym, or 0.
unsigned modifierOfKeysym(Display* display, KeySym keysym) {
    XModifierKeymap* map = XGetModifierMapping(display);
    const KeyCode keycode = XKeysymToKeycode(display, keysym);
    unsigned found = 0;
    for (int modifier = Mod1MapIndex; modifier <= Mod5MapIndex && keycode != 0; ++modifier) {
        for (int slot = 0; slot < map->max_keypermod; ++slot) {
            if (map->modifiermap[modifier * map->max_keypermod + slot] == keycode)
                found = 1u << modifier;
        }
    }
    XFreeModifiermap(map);
    return found;
}

// The index (Mod1MapIndex to Mod5MapIndex) of a modifier no key is bound to, or -1.
int unusedModifierIndex(Display* display) {
    XModifierKeymap* map = XGetModifierMapping(display);
    int unused = -1;
    for (int modifier = Mod1MapIndex; modifier <= Mod5MapIndex && unused < 0; ++modifier) {
        bool bound = false;
        for (int slot = 0; slot < map->max_keypermod; ++slot)
            bound = bound || map->modifiermap[modifier * map->max_keypermod + slot] != 0;
        if (!bound) unused = modifier;
    }
    XFreeModifiermap(map);
    return unused;
}

// Whether the client gets the passive grab; it keeps it when it does.
bool grabKey(x11test::TestDisplay& client, KeyCode keycode, unsigned modifiers) {
    ErrorTrap trap(client.get());
    XGrabKey(client.get(), keycode, modifiers, client.root(), False, GrabModeAsync, GrabModeAsync);
    client.sync();
    return !trap.takeCaught();
}

void ungrabKey(x11test::TestDisplay& client, KeyCode keycode, unsigned modifiers) {
    XUngrabKey(client.get(), keycode, modifiers, client.root());
    client.sync();
}

// Puts the server's modifier map back as it was when made.
class ModifierMapKeeper {
  public:
    explicit ModifierMapKeeper(Display* display)
        : display_(display), saved_(XGetModifierMapping(display)) {}
    ~ModifierMapKeeper() {
        XSetModifierMapping(display_, saved_);
        XFreeModifiermap(saved_);
        XSync(display_, False);
    }
    ModifierMapKeeper(const ModifierMapKeeper&) = delete;
    ModifierMapKeeper& operator=(const ModifierMapKeeper&) = delete;

  private:
    Display* display_;
    XModifierKeymap* saved_;
};

// The hot keys on their own connection; a second connection plays the user's hands through
// XTest and the other programs that grab keys.
class X11GlobalHotKeysTest : public ::testing::Test {
  protected:
    // Xvfb starts afresh each time its last client leaves; one connection for the whole
    // suite keeps a test's connections from arriving while it does.
    static void SetUpTestSuite() { keepServer_ = std::make_unique<x11test::TestDisplay>(); }
    static void TearDownTestSuite() { keepServer_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(x_.ok()) << "no X display: run the tests through run_with_xvfb.sh";
        int event = 0, error = 0, major = 0, minor = 0;
        ASSERT_TRUE(XTestQueryExtension(x_.get(), &event, &error, &major, &minor));
        Result<std::unique_ptr<X11GlobalHotKeys>> opened = X11GlobalHotKeys::open(loop_);
        ASSERT_TRUE(opened) << opened.error().message;
        hotKeys_ = std::move(opened).value();
        ASSERT_TRUE(hotKeys_->registerHotKey(kProbeName, kProbe, recorder(kProbeName)));
    }

    void TearDown() override {
        hotKeys_.reset();
        if (x_.ok()) unlockAll();
    }

    std::function<void()> recorder(std::string name) {
        return [this, name] { fired_.push_back(name); };
    }
    Registration registerOrFail(const std::string& name, KeyCombination combination) {
        Result<Registration, HotKeyRefusal> registered =
            hotKeys_->registerHotKey(name, combination, recorder(name));
        EXPECT_TRUE(registered) << name << " refused: " << int(registered.error());
        return registered ? *registered : 0;
    }

    KeyCode keycodeOf(KeySym keysym) { return XKeysymToKeycode(x_.get(), keysym); }
    void key(KeyCode keycode, bool down) {
        XTestFakeKeyEvent(x_.get(), keycode, down, CurrentTime);
    }
    // Holds the modifiers, taps the key and lets the modifiers go.
    void press(const std::vector<KeySym>& modifiers, KeySym keysym) {
        for (const KeySym modifier : modifiers)
            key(keycodeOf(modifier), true);
        key(keycodeOf(keysym), true);
        key(keycodeOf(keysym), false);
        for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
            key(keycodeOf(*modifier), false);
        x_.sync();
    }
    void tap(KeySym keysym) { press({}, keysym); }
    void unlockAll() {
        XkbLockModifiers(x_.get(), XkbUseCoreKbd, kModifierBits, 0);
        x_.sync();
    }

    // The names of the hot keys that fired since the last call, up to the probe, which it
    // presses and waits for.
    std::vector<std::string> firedBeforeProbe() {
        press({XK_Control_L, XK_Shift_L}, XK_F5);
        const bool probed =
            loop_.iterateUntil([&] { return !fired_.empty() && fired_.back() == kProbeName; });
        EXPECT_TRUE(probed) << "the probe's hot key did not fire";
        std::vector<std::string> fired = std::exchange(fired_, {});
        if (probed) fired.pop_back();
        return fired;
    }

    static constexpr unsigned kModifierBits = 0xff;
    static inline std::unique_ptr<x11test::TestDisplay> keepServer_;

    MainLoop loop_;
    x11test::TestDisplay x_;
    std::unique_ptr<X11GlobalHotKeys> hotKeys_;
    std::vector<std::string> fired_;
};

using Names = std::vector<std::string>;

TEST_F(X11GlobalHotKeysTest, OnlyTheExactModifiersFireWhateverLocksAreOn) {
    struct Row {
        const char* label;
        KeyCombination registered;
        std::vector<KeySym> locks;  // tapped before the press
        std::vector<KeySym> held;
        KeySym key;
        bool fires;
    };
    const KeyCombination commandShiftK{kVirtualK, kCommand | kShift};
    const std::vector<Row> rows = {
        {"control+option+k", kControlOptionK, {}, {XK_Control_L, XK_Alt_L}, XK_k, true},
        {"NumLock on", kControlOptionK, {XK_Num_Lock}, {XK_Control_L, XK_Alt_L}, XK_k, true},
        {"Caps Lock on", kControlOptionK, {XK_Caps_Lock}, {XK_Control_L, XK_Alt_L}, XK_k, true},
        {"NumLock and Caps Lock on",
         kControlOptionK,
         {XK_Num_Lock, XK_Caps_Lock},
         {XK_Control_L, XK_Alt_L},
         XK_k,
         true},
        {"right-hand modifiers", kControlOptionK, {}, {XK_Control_R, XK_Alt_R}, XK_k, true},
        {"command is Super", commandShiftK, {}, {XK_Super_L, XK_Shift_L}, XK_k, true},
        {"control alone", kControlOptionK, {}, {XK_Control_L}, XK_k, false},
        {"option alone", kControlOptionK, {}, {XK_Alt_L}, XK_k, false},
        {"control alone, NumLock on", kControlOptionK, {XK_Num_Lock}, {XK_Control_L}, XK_k, false},
        {"shift as well", kControlOptionK, {}, {XK_Control_L, XK_Alt_L, XK_Shift_L}, XK_k, false},
        {"Super as well", kControlOptionK, {}, {XK_Control_L, XK_Alt_L, XK_Super_L}, XK_k, false},
        {"no modifier", kControlOptionK, {}, {}, XK_k, false},
        {"another key", kControlOptionK, {}, {XK_Control_L, XK_Alt_L}, XK_l, false},
        {"Alt for Super", commandShiftK, {}, {XK_Alt_L, XK_Shift_L}, XK_k, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Registration registration = registerOrFail(row.label, row.registered);
        for (const KeySym lock : row.locks)
            tap(lock);
        press(row.held, row.key);
        EXPECT_EQ(firedBeforeProbe(), row.fires ? Names{row.label} : Names{});
        hotKeys_->unregisterHotKey(registration);
        unlockAll();
    }
}

TEST_F(X11GlobalHotKeysTest, HoldingTheKeyFiresOnceForItsAutoRepeat) {
    registerOrFail("k", kControlOptionK);
    // A quick auto-repeat, and a window whose property changes tell the server's time.
    unsigned delay = 0, interval = 0;
    ASSERT_TRUE(XkbGetAutoRepeatRate(x_.get(), XkbUseCoreKbd, &delay, &interval));
    constexpr unsigned kRepeatMilliseconds = 10;
    XkbSetAutoRepeatRate(x_.get(), XkbUseCoreKbd, kRepeatMilliseconds, kRepeatMilliseconds);
    const Window clock = x_.createWindow();
    XSelectInput(x_.get(), clock, PropertyChangeMask);
    const auto serverTime = [&] {
        x_.setCardinal(clock, "QUORVIK_TEST_CLOCK", 0);
        XEvent event;
        XWindowEvent(x_.get(), clock, PropertyChangeMask, &event);
        return event.xproperty.time;
    };

    for (const KeySym modifier : {XK_Control_L, XK_Alt_L})
        key(keycodeOf(modifier), true);
    key(keycodeOf(XK_k), true);
    // Held until the server has repeated the key several times.
    const Time pressed = serverTime();
    EXPECT_TRUE(
        loop_.iterateUntil([&] { return serverTime() >= pressed + kRepeatMilliseconds * 6; }));
    key(keycodeOf(XK_k), false);
    for (const KeySym modifier : {XK_Alt_L, XK_Control_L})
        key(keycodeOf(modifier), false);
    XkbSetAutoRepeatRate(x_.get(), XkbUseCoreKbd, delay, interval);
    x_.sync();
    EXPECT_EQ(firedBeforeProbe(), Names{"k"});

    // A press after the release is a press again.
    press({XK_Control_L, XK_Alt_L}, XK_k);
    EXPECT_EQ(firedBeforeProbe(), Names{"k"});
}

TEST_F(X11GlobalHotKeysTest, APressReadInPassingByARegistrationStillFires) {
    registerOrFail("k", kControlOptionK);
    press({XK_Control_L, XK_Alt_L}, XK_k);
    // The registration's round trip reads the press into Xlib's queue, where the watch on
    // the connection does not see it.
    registerOrFail("j", {kVirtualJ, kControl | kOption});
    EXPECT_TRUE(loop_.iterateUntil([&] { return fired_ == Names{"k"}; }));
    EXPECT_EQ(firedBeforeProbe(), Names{"k"});
}

TEST_F(X11GlobalHotKeysTest, AnUnregisteredCombinationIsGivenBack) {
    const Registration registration = registerOrFail("k", kControlOptionK);
    press({XK_Control_L, XK_Alt_L}, XK_k);
    EXPECT_EQ(firedBeforeProbe(), Names{"k"});

    hotKeys_->unregisterHotKey(registration);
    hotKeys_->unregisterHotKey(registration);        // twice: ignored
    hotKeys_->unregisterHotKey(registration + 100);  // never made: ignored
    press({XK_Control_L, XK_Alt_L}, XK_k);
    EXPECT_EQ(firedBeforeProbe(), Names{});

    x11test::TestDisplay other;
    const KeyCode k = keycodeOf(XK_k);
    EXPECT_TRUE(grabKey(other, k, ControlMask | Mod1Mask));
    EXPECT_TRUE(grabKey(other, k, ControlMask | Mod1Mask | LockMask));
}

TEST_F(X11GlobalHotKeysTest, ACombinationAnotherClientHoldsIsRefusedWithoutAPartialGrab) {
    const unsigned numLock = modifierOfKeysym(x_.get(), XK_Num_Lock);
    ASSERT_NE(numLock, 0u);
    const std::vector<unsigned> variants = {0, LockMask, numLock, LockMask | numLock};
    const KeyCode k = keycodeOf(XK_k);
    const unsigned controlAlt = ControlMask | Mod1Mask;
    for (const unsigned held : variants) {
        SCOPED_TRACE("the other client holds the lock bits " + std::to_string(held));
        x11test::TestDisplay other;
        ASSERT_TRUE(grabKey(other, k, controlAlt | held));

        const Result<Registration, HotKeyRefusal> refused =
            hotKeys_->registerHotKey("k", kControlOptionK, recorder("k"));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), HotKeyRefusal::HeldElsewhere);
        // Every variant that the other client does not hold is free again.
        x11test::TestDisplay third;
        for (const unsigned variant : variants) {
            if (variant == held) continue;
            EXPECT_TRUE(grabKey(third, k, controlAlt | variant)) << "lock bits " << variant;
            ungrabKey(third, k, controlAlt | variant);
        }

        ungrabKey(other, k, controlAlt | held);
        const Registration registration = registerOrFail("k", kControlOptionK);
        press({XK_Control_L, XK_Alt_L}, XK_k);
        EXPECT_EQ(firedBeforeProbe(), Names{"k"});
        hotKeys_->unregisterHotKey(registration);
    }
}

TEST_F(X11GlobalHotKeysTest, RegistrationsOfOneCombinationShareItsGrab) {
    const Registration first = registerOrFail("first", kControlOptionK);
    const Registration second = registerOrFail("second", kControlOptionK);
    press({XK_Control_L, XK_Alt_L}, XK_k);
    EXPECT_EQ(firedBeforeProbe(), (Names{"first", "second"}));

    x11test::TestDisplay other;
    const KeyCode k = keycodeOf(XK_k);
    hotKeys_->unregisterHotKey(first);
    EXPECT_FALSE(grabKey(other, k, ControlMask | Mod1Mask)) << "the grab went with the first";
    press({XK_Control_L, XK_Alt_L}, XK_k);
    EXPECT_EQ(firedBeforeProbe(), Names{"second"});

    hotKeys_->unregisterHotKey(second);
    press({XK_Control_L, XK_Alt_L}, XK_k);
    EXPECT_EQ(firedBeforeProbe(), Names{});
    EXPECT_TRUE(grabKey(other, k, ControlMask | Mod1Mask));
}

TEST_F(X11GlobalHotKeysTest, AVirtualKeyWithoutAKeyIsRefused) {
    struct Row {
        const char* label;
        uint16_t virtualKeyCode;
    };
    const std::vector<Row> rows = {
        {"a code no key has", 0x34},
        {"function, whose evdev code X cannot name", 0x3F},
        {"past the keyboard's codes", 200},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Result<Registration, HotKeyRefusal> refused = hotKeys_->registerHotKey(
            row.label, {row.virtualKeyCode, kControl}, recorder(row.label));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), HotKeyRefusal::NoSuchKey);
    }
}

TEST_F(X11GlobalHotKeysTest, AKeyWithoutKeysymsIsRefused) {
    const KeyCode l = keycodeOf(XK_l);
    int perKeycode = 0;
    KeySym* saved = XGetKeyboardMapping(x_.get(), l, 1, &perKeycode);
    ASSERT_NE(saved, nullptr);
    const std::vector<KeySym> none(size_t(perKeycode), NoSymbol);
    XChangeKeyboardMapping(x_.get(), l, perKeycode, const_cast<KeySym*>(none.data()), 1);
    x_.sync();
    const Result<Registration, HotKeyRefusal> refused =
        hotKeys_->registerHotKey("l", {kVirtualL, kControl}, recorder("l"));
    XChangeKeyboardMapping(x_.get(), l, perKeycode, saved, 1);
    XFree(saved);
    x_.sync();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), HotKeyRefusal::NoSuchKey);
    EXPECT_TRUE(hotKeys_->registerHotKey("l", {kVirtualL, kControl}, recorder("l")));
}

TEST_F(X11GlobalHotKeysTest, ACallbackMayUnregisterItselfAndRegisterAnother) {
    Registration own = 0;
    const Result<Registration, HotKeyRefusal> registered =
        hotKeys_->registerHotKey("k", kControlOptionK, [&] {
            fired_.push_back("k");
            hotKeys_->unregisterHotKey(own);
            registerOrFail("j", {kVirtualJ, kControl | kOption});
        });
    ASSERT_TRUE(registered);
    own = *registered;
    registerOrFail("k as well", kControlOptionK);

    press({XK_Control_L, XK_Alt_L}, XK_k);
    EXPECT_EQ(firedBeforeProbe(), (Names{"k", "k as well"}));
    press({XK_Control_L, XK_Alt_L}, XK_k);
    press({XK_Control_L, XK_Alt_L}, XK_j);
    EXPECT_EQ(firedBeforeProbe(), (Names{"k as well", "j"}));
}

TEST_F(X11GlobalHotKeysTest, NumLockAndSuperAreFollowedToAnotherModifier) {
    struct Row {
        const char* label;
        std::vector<KeySym> moved;  // the keys bound to another modifier
        KeyCombination registered;
        std::vector<KeySym> locks;
        std::vector<KeySym> held;
    };
    const std::vector<Row> rows = {
        {"NumLock", {XK_Num_Lock}, kControlOptionK, {XK_Num_Lock}, {XK_Control_L, XK_Alt_L}},
        {"Super", {XK_Super_L, XK_Super_R}, {kVirtualK, kCommand}, {}, {XK_Super_L}},
    };
    const int unused = unusedModifierIndex(x_.get());
    ASSERT_GE(unused, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Registered before the change, so that its grab has to be made again.
        const Registration registration = registerOrFail(row.label, row.registered);
        const ModifierMapKeeper keeper(x_.get());
        XModifierKeymap* map = XGetModifierMapping(x_.get());
        for (const KeySym keysym : row.moved) {
            const unsigned modifier = modifierOfKeysym(x_.get(), keysym);
            ASSERT_NE(modifier, 0u);
            XDeleteModifiermapEntry(map, keycodeOf(keysym), std::countr_zero(modifier));
            map = XInsertModifiermapEntry(map, keycodeOf(keysym), unused);
        }
        ASSERT_EQ(XSetModifierMapping(x_.get(), map), MappingSuccess);
        XFreeModifiermap(map);
        ASSERT_EQ(modifierOfKeysym(x_.get(), row.moved.front()), 1u << unused);

        // The keymap change reaches the hot keys before the probe's press does.
        EXPECT_EQ(firedBeforeProbe(), Names{});
        for (const KeySym lock : row.locks)
            tap(lock);
        press(row.held, XK_k);
        EXPECT_EQ(firedBeforeProbe(), Names{row.label});
        hotKeys_->unregisterHotKey(registration);
        unlockAll();
    }
}

TEST(X11GlobalHotKeysOpen, AMissingDisplayIsAnError) {
    MainLoop loop;
    const Result<std::unique_ptr<X11GlobalHotKeys>> opened = X11GlobalHotKeys::open(loop, ":987");
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().message.find(":987"), std::string::npos) << opened.error().message;
}

}  // namespace
}  // namespace quorvik::platform::desktop
