// The items the program adds at the end of the menus it builds: launch at login, the
// version, and Quit, each when its flag is on and its list of menu types is empty or names
// the menu's type.
#pragma once

#include <string>
#include <string_view>

#include "core/value/script_value.h"
#include "platform/menu.h"

namespace quorvik::menubar {

// The menu types (compared exactly).
inline constexpr std::string_view kMenuType = "Menu";
inline constexpr std::string_view kPopupMenuType = "PopupMenu";
inline constexpr std::string_view kContextMenuType = "ContextMenu";

// The title of the version item.
std::string versionString();

struct AutomaticItemSettings {
    bool addLaunchAtLogin;
    const ScriptList& launchAtLoginMenuTypes;
    bool addVersion;
    const ScriptList& versionMenuTypes;
    bool addQuit;
    const ScriptList& quitMenuTypes;
    std::string applicationName;  // "Launch <name> on Login"
    bool launchedAtLogin;         // the launch-at-login item's check mark
};

// Appends the automatic items for a menu of the type, in the order launch at login,
// version, Quit; each after a separator when the menu has entries by then.
void appendAutomaticItems(platform::Menu& menu, std::string_view menuType,
                          const AutomaticItemSettings& settings);

}  // namespace quorvik::menubar
