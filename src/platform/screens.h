// The screens attached to the desktop.
#pragma once

#include <functional>
#include <vector>

#include "platform/geometry.h"

namespace quorvik::platform {

struct Screen {
    Rect frame;         // the whole screen
    Rect visibleFrame;  // without panels and docks (the work area)
    bool operator==(const Screen&) const = default;
};

class Screens {
  public:
    virtual ~Screens() = default;

    // Main screen first (the primary monitor), then the others in the desktop's order.
    // Empty when no screen is known.
    virtual std::vector<Screen> screens() const = 0;

    // The height of the bar that holds status items, in points; limits status item images.
    virtual int statusBarThickness() const = 0;

    // Called on the main loop after screens were added, removed or changed.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
};

}  // namespace quorvik::platform
