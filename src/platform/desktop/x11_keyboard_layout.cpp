#include "platform/desktop/x11_keyboard_layout.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/desktop/x11_display.h"
#include "platform/virtual_key_codes.h"

namespace quorvik::platform::desktop {

struct X11KeyboardLayout::State {
    DisplayPointer display;
};

Result<std::unique_ptr<X11KeyboardLayout>> X11KeyboardLayout::open(const std::string& displayName) {
    DisplayPointer display = TRY(openDisplayWithXkb(displayName));
    auto state = std::make_unique<State>();
    state->display = std::move(display);
    return std::unique_ptr<X11KeyboardLayout>(new X11KeyboardLayout(std::move(state)));
}

X11KeyboardLayout::X11KeyboardLayout(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11KeyboardLayout::~X11KeyboardLayout() = default;

std::optional<char32_t> X11KeyboardLayout::unmodifiedCharacter(uint16_t virtualKeyCode) const {
    const std::optional<uint8_t> keycode = xKeycodeOfVirtualKey(virtualKeyCode);
    if (!keycode) return std::nullopt;
    const KeySym keysym = XkbKeycodeToKeysym(state_->display.get(), *keycode, 0, 0);
    if (keysym == NoSymbol) return std::nullopt;
    const uint32_t character = xkb_keysym_to_utf32(xkb_keysym_t(keysym));
    if (character == 0) return std::nullopt;
    return char32_t(character);
}

}  // namespace quorvik::platform::desktop
