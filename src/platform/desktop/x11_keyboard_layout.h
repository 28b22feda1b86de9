// The keyboard layout of an X11 display (XWayland included): what each key types in the
// layout's first group at its first level, read from the XKB key map.
#pragma once

#include <memory>
#include <string>

#include "core/base/result.h"
#include "platform/keyboard_layout.h"

namespace quorvik::platform::desktop {

class X11KeyboardLayout final : public KeyboardLayout {
  public:
    // Opens a connection of its own to the display (empty: $DISPLAY); fails when the
    // display or its XKEYBOARD extension is missing.
    static Result<std::unique_ptr<X11KeyboardLayout>> open(const std::string& displayName = {});

    ~X11KeyboardLayout() override;
    X11KeyboardLayout(const X11KeyboardLayout&) = delete;
    X11KeyboardLayout& operator=(const X11KeyboardLayout&) = delete;

    // The key's keysym in group 1, level 1, as a character (xkbcommon's keysym to UTF-32:
    // Return, Tab, Escape, BackSpace and Delete give their control characters).
    std::optional<char32_t> unmodifiedCharacter(uint16_t virtualKeyCode) const override;

  private:
    struct State;
    explicit X11KeyboardLayout(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace quorvik::platform::desktop
