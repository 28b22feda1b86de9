#include "menubar/automatic_menu_items.h"

#include <algorithm>

namespace quorvik::menubar {

namespace {

bool appliesTo(const ScriptList& menuTypes, std::string_view menuType) {
    return menuTypes.empty() ||
           std::any_of(menuTypes.begin(), menuTypes.end(), [&](const ScriptValue& type) {
               return type.text() && *type.text() == menuType;
           });
}

void append(platform::Menu& menu, platform::MenuItem item) {
    if (!menu.entries.empty()) menu.entries.emplace_back(platform::MenuSeparator{});
    menu.entries.emplace_back(std::move(item));
}

}  // namespace

std::string versionString() {
    return "MADE BY Quorvik " QUORVIK_VERSION;
}

void appendAutomaticItems(platform::Menu& menu, std::string_view menuType,
                          const AutomaticItemSettings& settings) {
    if (settings.addLaunchAtLogin && appliesTo(settings.launchAtLoginMenuTypes, menuType)) {
        append(menu, {.title = "Launch " + settings.applicationName + " on Login",
                      .state = settings.launchedAtLogin ? platform::MenuItemState::On
                                                        : platform::MenuItemState::Off,
                      .action = platform::MenuAction::ChooseLaunchAtLogin});
    }
    if (settings.addVersion && appliesTo(settings.versionMenuTypes, menuType)) {
        append(menu,
               {.title = versionString(), .enabled = false, .action = platform::MenuAction::None});
    }
    if (settings.addQuit && appliesTo(settings.quitMenuTypes, menuType)) {
        append(menu, {.title = "Quit", .action = platform::MenuAction::Quit});
    }
}

}  // namespace quorvik::menubar
