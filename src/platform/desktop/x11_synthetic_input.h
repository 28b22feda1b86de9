// Keys, pointer motion and clicks made up by the program on an X11 display (XWayland
// included), through the XTest extension: the server handles them as if they came from the
// keyboard and the mouse, so they go to whichever window has the focus or the pointer.
#pragma once

#include <memory>
#include <string>

#include "core/base/result.h"
#include "platform/synthetic_input.h"

namespace quorvik::platform::desktop {

class X11SyntheticInput final : public SyntheticInput {
  public:
    // Opens a connection of its own to the display (empty: $DISPLAY); fails when the
    // display or its XTEST extension is missing.
    static Result<std::unique_ptr<X11SyntheticInput>> open(const std::string& displayName = {});

    ~X11SyntheticInput() override;
    X11SyntheticInput(const X11SyntheticInput&) = delete;
    X11SyntheticInput& operator=(const X11SyntheticInput&) = delete;

    // The key at the virtual key code's position (X keycode = evdev code + 8). Codes with
    // no Linux key, or whose keycode the server's keyboard lacks, post nothing.
    void postKey(uint16_t virtualKeyCode, bool down) override;

    // To the nearest pixel of the default screen's root window; the server keeps the
    // pointer on the screen. A point with a NaN coordinate moves nothing.
    void movePointer(Point to) override;

    // A press moves the pointer to the point, holds the modifier keys asked for (Super_L,
    // Shift_L, Alt_L, Control_L) around the button going down, and before it clicks
    // clickCount - 1 times at the same point so that the window sees a double or triple
    // click. A release moves the pointer to the point, then lets the button go. A press at
    // a NaN point posts nothing; a release always lets the button go, so none stays down.
    void postButton(const ButtonEvent& event) override;

  private:
    struct State;
    explicit X11SyntheticInput(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace quorvik::platform::desktop
