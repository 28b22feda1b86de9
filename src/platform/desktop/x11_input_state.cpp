#include "platform/desktop/x11_input_state.h"

#include <array>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include "platform/desktop/x11_display.h"

namespace quorvik::platform::desktop {

namespace {

// X keycodes are evdev codes plus 8.
constexpr unsigned kEisuKeycode = 123 + 8;  // KEY_HANJA
constexpr unsigned kKanaKeycode = 122 + 8;  // KEY_HANGEUL

// What XQueryPointer reports: where the pointer is and the core modifier and button mask.
struct PointerState {
    Point location;
    unsigned mask = 0;
};

PointerState queryPointer(Display* display) {
    Window root = None;
    Window child = None;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    // False only says that the pointer is on another screen's root; the position is still
    // the one on that root.
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX,
                  &windowY, &mask);
    return {{double(rootX), double(rootY)}, mask};
}

bool keyIsDown(const std::array<char, 32>& keys, unsigned keycode) {
    return (static_cast<unsigned char>(keys[keycode / 8]) >> (keycode % 8)) & 1;
}

}  // namespace

struct X11InputState::State {
    DisplayPointer display;
};

Result<std::unique_ptr<X11InputState>> X11InputState::open(const std::string& displayName) {
    DisplayPointer display = TRY(openDisplayWithXkb(displayName));
    auto state = std::make_unique<State>();
    state->display = std::move(display);
    return std::unique_ptr<X11InputState>(new X11InputState(std::move(state)));
}

X11InputState::X11InputState(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11InputState::~X11InputState() = default;

Point X11InputState::pointerLocation() const {
    return queryPointer(state_->display.get()).location;
}

ModifierState X11InputState::modifierState() const {
    Display* display = state_->display.get();
    const unsigned mask = queryPointer(display).mask;
    ModifierState modifiers;
    modifiers.control = mask & ControlMask;
    modifiers.command = mask & Mod4Mask;
    modifiers.shift = mask & ShiftMask;
    modifiers.option = mask & Mod1Mask;

    XkbStateRec keyboard{};
    if (XkbGetState(display, XkbUseCoreKbd, &keyboard) == Success)
        modifiers.capsLock = keyboard.locked_mods & LockMask;

    std::array<char, 32> keys{};
    XQueryKeymap(display, keys.data());
    modifiers.eisuu = keyIsDown(keys, kEisuKeycode);
    modifiers.kana = keyIsDown(keys, kKanaKeycode);

    // X numbers the buttons left, middle, right; the record orders them left, right, middle.
    constexpr std::array<unsigned, 5> kButtonMasks{Button1Mask, Button3Mask, Button2Mask,
                                                   Button4Mask, Button5Mask};
    for (size_t button = 0; button < kButtonMasks.size(); ++button)
        modifiers.mouseButtons[button] = mask & kButtonMasks[button];
    return modifiers;
}

}  // namespace quorvik::platform::desktop
