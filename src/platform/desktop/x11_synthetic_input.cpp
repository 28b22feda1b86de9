#include "platform/desktop/x11_synthetic_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "platform/desktop/x11_display.h"
#include "platform/virtual_key_codes.h"

namespace quorvik::platform::desktop {

namespace {

// Toolkits tell single, double and triple clicks apart, and some editors count one or two
// more; a larger count selects nothing new and would only flood the server with clicks.
constexpr int64_t kMaxClickCount = 5;

// XTest carries the pointer's position as 16-bit signed numbers, so a wider one would wrap
// around to an unrelated point. It is held at the edge of that range instead, and the
// server then keeps the pointer on the screen.
constexpr double kSmallestCoordinate = std::numeric_limits<int16_t>::min();
constexpr double kLargestCoordinate = std::numeric_limits<int16_t>::max();

// The key that each click_modifier bit holds down during a click.
struct ModifierKey {
    uint32_t flag;
    KeySym keysym;
};
constexpr std::array<ModifierKey, 4> kModifierKeys{{
    {click_modifier::kCommand, XK_Super_L},
    {click_modifier::kShift, XK_Shift_L},
    {click_modifier::kOption, XK_Alt_L},
    {click_modifier::kControl, XK_Control_L},
}};

// The nearest pixel, or nothing for NaN.
std::optional<int> pixelOf(double coordinate) {
    if (std::isnan(coordinate)) return std::nullopt;
    return int(std::clamp(std::round(coordinate), kSmallestCoordinate, kLargestCoordinate));
}

unsigned xButtonOf(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return Button1;
        case MouseButton::Middle:
            return Button2;
        case MouseButton::Right:
            return Button3;
    }
    return Button1;
}

// Whether the motion was posted (not for a NaN point).
bool fakeMotion(Display* display, Point to) {
    const std::optional<int> x = pixelOf(to.x);
    const std::optional<int> y = pixelOf(to.y);
    if (!x || !y) return false;
    XTestFakeMotionEvent(display, DefaultScreen(display), *x, *y, CurrentTime);
    return true;
}

bool keyIsDown(const std::array<char, 32>& keys, KeyCode keycode) {
    return (static_cast<unsigned char>(keys[keycode / 8]) >> (keycode % 8)) & 1;
}

// The server's key map as it is now: the keysyms of each keycode from the smallest up.
// Xlib keeps a copy of its own for XKeysymToKeycode, but only a connection that reads its
// events learns of a new layout, and this one reads none.
class KeyMap {
  public:
    KeyMap(Display* display, int minKeycode, int maxKeycode) : minKeycode_(minKeycode) {
        keysyms_.reset(XGetKeyboardMapping(display, KeyCode(minKeycode),
                                           maxKeycode - minKeycode + 1, &perKeycode_));
        if (keysyms_) keycodeCount_ = maxKeycode - minKeycode + 1;
    }

    // The first keycode with the keysym in its first column, else in its second and so on
    // (XKeysymToKeycode's order); 0 when no key has it.
    KeyCode keycodeOf(KeySym keysym) const {
        for (int column = 0; column < perKeycode_; ++column) {
            for (int index = 0; index < keycodeCount_; ++index) {
                if (keysyms_.get()[index * perKeycode_ + column] == keysym)
                    return KeyCode(minKeycode_ + index);
            }
        }
        return 0;
    }

  private:
    int minKeycode_;
    int keycodeCount_ = 0;
    int perKeycode_ = 0;
    XMemory<KeySym> keysyms_;
};

// The keys of the click's modifiers that are up now. Only these are pressed and released
// around the click, so that a modifier the user or a script holds stays down afterwards.
std::vector<KeyCode> modifierKeysToPress(Display* display, const KeyMap& keyMap,
                                         uint32_t modifiers) {
    std::vector<KeyCode> keys;
    std::array<char, 32> down{};
    XQueryKeymap(display, down.data());
    for (const ModifierKey& modifier : kModifierKeys) {
        if (!(modifiers & modifier.flag)) continue;
        const KeyCode keycode = keyMap.keycodeOf(modifier.keysym);
        if (keycode != 0 && !keyIsDown(down, keycode)) keys.push_back(keycode);
    }
    return keys;
}

// Input posted together: sent when the batch ends, which waits until the server has
// handled it, because the callers post a sequence and then pause the main thread, during
// which the input has to be in effect. With the keycodes checked and buttons 1 to 3 present
// on every core pointer no request should fail; should the server refuse one anyway, the
// trap loses that input rather than letting Xlib's default handler end the process.
class Batch {
  public:
    explicit Batch(Display* display) : display_(display), trap_(display) {}
    // Also drops the events that came meanwhile: every client gets MappingNotify when the
    // key map changes or XTest's keyboard becomes the core one's source, and this
    // connection reads none, so they would pile up in Xlib's queue for the program's life.
    ~Batch() { XSync(display_, True); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

  private:
    Display* display_;
    ErrorTrap trap_;
};

}  // namespace

struct X11SyntheticInput::State {
    DisplayPointer display;
    // The server's keyboard has keys in this range only; XTest refuses others.
    int minKeycode = 0;
    int maxKeycode = 0;
};

Result<std::unique_ptr<X11SyntheticInput>> X11SyntheticInput::open(const std::string& displayName) {
    DisplayPointer display = TRY(openDisplay(displayName));
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display.get(), &event, &error, &major, &minor)) {
        return fail(
            "the X server has no XTEST extension, so keys and clicks cannot be made up on it");
    }
    auto state = std::make_unique<State>();
    XDisplayKeycodes(display.get(), &state->minKeycode, &state->maxKeycode);
    state->display = std::move(display);
    return std::unique_ptr<X11SyntheticInput>(new X11SyntheticInput(std::move(state)));
}

X11SyntheticInput::X11SyntheticInput(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11SyntheticInput::~X11SyntheticInput() = default;

void X11SyntheticInput::postKey(uint16_t virtualKeyCode, bool down) {
    const std::optional<uint8_t> keycode = xKeycodeOfVirtualKey(virtualKeyCode);
    if (!keycode || *keycode < state_->minKeycode || *keycode > state_->maxKeycode) return;
    Display* display = state_->display.get();
    const Batch batch(display);
    XTestFakeKeyEvent(display, *keycode, down, CurrentTime);
}

void X11SyntheticInput::movePointer(Point to) {
    Display* display = state_->display.get();
    const Batch batch(display);
    fakeMotion(display, to);
}

void X11SyntheticInput::postButton(const ButtonEvent& event) {
    Display* display = state_->display.get();
    const Batch batch(display);
    const unsigned button = xButtonOf(event.button);
    if (!event.down) {
        fakeMotion(display, event.at);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
        return;
    }

    if (!fakeMotion(display, event.at)) return;
    std::vector<KeyCode> modifierKeys;
    if (event.modifiers != 0) {
        const KeyMap keyMap(display, state_->minKeycode, state_->maxKeycode);
        modifierKeys = modifierKeysToPress(display, keyMap, event.modifiers);
    }
    for (const KeyCode key : modifierKeys)
        XTestFakeKeyEvent(display, key, True, CurrentTime);
    // X events carry no click count: the window counts presses close in time and place.
    const int64_t clicks = std::clamp<int64_t>(event.clickCount, 1, kMaxClickCount);
    for (int64_t earlier = 1; earlier < clicks; ++earlier) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    }
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    // Released right after the press, so that the release (later, from another call)
    // carries no modifiers the script did not hold.
    for (auto key = modifierKeys.rbegin(); key != modifierKeys.rend(); ++key)
        XTestFakeKeyEvent(display, *key, False, CurrentTime);
}

}  // namespace quorvik::platform::desktop
