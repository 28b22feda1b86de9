// Shows a menu of the program's own at a point of the screen, apart from the tray host: the
// status item's pop-up menus and context menus. The desktop backend implements it with its
// toolkit and reports the chosen item and the closing through the status bar's events.
#pragma once

#include <optional>

#include "platform/geometry.h"
#include "platform/menu.h"

namespace quorvik::platform::desktop {

class MenuPresenter {
  public:
    virtual ~MenuPresenter() = default;

    // Shows the menu with its top-left corner at the point (screen coordinates), or at the
    // mouse pointer when there is none.
    virtual void popUp(MenuPointer menu, std::optional<Point> at) = 0;
};

}  // namespace quorvik::platform::desktop
