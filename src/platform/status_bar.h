// The status item in the desktop's tray, its menus, and menus shown at a point of the
// screen. The program keeps at most one status item; the platform tells the program about
// clicks, chosen menu items and closed menus through the status bar's event handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/menu.h"

namespace quorvik::platform {

// Lengths of a status item besides a width in points.
inline constexpr double kVariableStatusItemLength = -1;  // as wide as its content
inline constexpr double kSquareStatusItemLength = -2;    // as wide as the bar is high

class StatusItem {
  public:
    // Destroying the item removes it from the tray.
    virtual ~StatusItem() = default;

    virtual void setLength(double length) = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setStyledTitle(const std::optional<StyledText>& title) = 0;
    virtual void setImage(ImagePointer image) = 0;           // none removes it
    virtual void setAlternateImage(ImagePointer image) = 0;  // shown while highlighted
    virtual void setToolTip(const std::string& toolTip) = 0;
    // The menu a click on the item opens; none: clicks reach the program instead.
    virtual void setMenu(MenuPointer menu) = 0;
    virtual MenuPointer menu() const = 0;
    // Shows a menu from the item at once, as if it were the item's menu.
    virtual void popUpMenu(MenuPointer menu) = 0;
    // The mouse events (bit mask) that make a click; 0: a release of the left button.
    virtual void setActionMask(uint64_t mask) = 0;
};

class StatusBar {
  public:
    struct Events {
        std::function<void()> click;           // on an item without a menu
        std::function<void()> doubleClick;     // on an item without a menu
        std::function<void()> rightMouseDown;  // on the item, with or without a menu
        // An item of a shown menu was chosen; the item may be changed (its state).
        std::function<void(MenuItem& item)> menuItemChosen;
        // A shown menu (the item's, a pop-up or a context menu) closed.
        std::function<void(const MenuPointer& menu)> menuDidClose;
    };

    virtual ~StatusBar() = default;

    virtual void setEvents(Events events) = 0;
    virtual std::unique_ptr<StatusItem> createStatusItem(double length) = 0;
    // Shows a menu with its top-left corner at a point (screen coordinates).
    virtual void popUpContextMenu(MenuPointer menu, Point topLeft) = 0;
};

}  // namespace quorvik::platform
