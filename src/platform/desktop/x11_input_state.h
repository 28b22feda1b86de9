// The pointer and the keys and buttons that are down, read from an X11 display (XWayland
// included) each time they are asked for.
#pragma once

#include <memory>
#include <string>

#include "core/base/result.h"
#include "platform/input_state.h"

namespace quorvik::platform::desktop {

class X11InputState final : public InputState {
  public:
    // Opens a connection of its own to the display (empty: $DISPLAY), so that it needs no
    // toolkit; fails when the display or its XKEYBOARD extension is missing.
    static Result<std::unique_ptr<X11InputState>> open(const std::string& displayName = {});

    ~X11InputState() override;
    X11InputState(const X11InputState&) = delete;
    X11InputState& operator=(const X11InputState&) = delete;

    // On the default screen's root window, in X pixels.
    Point pointerLocation() const override;
    // Control, Super (command), Shift and Alt (option, Mod1) from the core modifier state,
    // Caps Lock from XKB's locked modifiers, the JIS Eisu and Kana keys from the keyboard's
    // key map (the keycodes of evdev's KEY_HANJA and KEY_HANGEUL), the left, right and
    // middle buttons and buttons 4 and 5 from the pointer state. fn and buttons 6 to 8
    // are never reported down: X11 does not tell.
    ModifierState modifierState() const override;

  private:
    struct State;
    explicit X11InputState(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace quorvik::platform::desktop
