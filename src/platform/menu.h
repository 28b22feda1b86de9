// A menu as the program shows it: entries that are items or separators, items with a
// title (or a styled title), an optional picture, a check state, a tag, whether they can be
// chosen, and an optional submenu. Menus are shared: the status item, the menu cache and a
// shown menu may hold the same one, and the same object is the same menu.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/image.h"

namespace quorvik::platform {

struct Menu;
using MenuPointer = std::shared_ptr<Menu>;

// Text styled with HTML, and what it reads as without its styling.
struct StyledText {
    std::string html;
    std::optional<std::string> baseURL{};
    std::string plainText;
    bool operator==(const StyledText&) const = default;
};

// What choosing an item does.
enum class MenuAction {
    SelectMenu,           // tells the script (selectmenuitem)
    ChooseLaunchAtLogin,  // toggles starting the program at login
    Quit,                 // ends the program
    None,                 // nothing (an item for show, such as the version)
};

enum class MenuItemState { Off = 0, On = 1, Mixed = -1 };

struct MenuItem {
    std::string title;
    std::optional<StyledText> styledTitle{};
    ImagePointer image{};  // shown at its display size
    MenuItemState state = MenuItemState::Off;
    int64_t tag = 0;
    bool enabled = true;
    MenuPointer submenu{};
    MenuAction action = MenuAction::SelectMenu;
};

struct MenuSeparator {};

using MenuEntry = std::variant<MenuItem, MenuSeparator>;

struct Menu {
    std::vector<MenuEntry> entries;
};

}  // namespace quorvik::platform
