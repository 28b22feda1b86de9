// The delegate's status item and menus: making the item, building menus through the cache
// with their automatic items, and what clicks, chosen items and closed menus do.
#include "core/file/user_folders.h"
#include "core/switchboard/event_switchboard.h"
#include "menubar/automatic_menu_items.h"
#include "menubar/context_menu_position.h"
#include "menubar/image_references.h"
#include "menubar/menu_text_format.h"
#include "program/tamsell_app_delegate.h"

namespace quorvik::program {

namespace {

constexpr std::chrono::milliseconds kContextMenuDelay(100);

std::string homeDirectory() {
    return file::homeFolder();
}

}  // namespace

platform::StatusItem& TamsellAppDelegate::statusItemWithLength(const ScriptValue* length) {
    return statusItem_.statusItemWithLength(length, fields_.sendActionOnFlag);
}

platform::MenuPointer TamsellAppDelegate::menuFromMenuRawTextArray(const ScriptList& description,
                                                                   std::string_view menuType) {
    const std::string key = menubar::MenuCache::cacheKey(description);
    if (platform::MenuPointer cached = menuCache_.findMenuFromCache(key)) return cached;
    menubar::MenuBuildContext context{.contextMenuX = contextMenuX_,
                                      .contextMenuY = contextMenuY_,
                                      .nameToImageDic = nameToImageDic_,
                                      .images = platform_.images(),
                                      .homeDirectory = homeDirectory()};
    platform::MenuPointer menu = menubar::menuWithArray(description, context);
    menuCache_.add(key, menu);
    menubar::appendAutomaticItems(
        *menu, menuType,
        {.addLaunchAtLogin = fields_.isAddLaunchAutomaticallyOnLoginMenuItem,
         .launchAtLoginMenuTypes = fields_.addLaunchAutomaticallyOnLoginMenuItemMenuTypeArray,
         .addVersion = fields_.isAddVersionMenuItem,
         .versionMenuTypes = fields_.addVersionMenuItemTypeArray,
         .addQuit = fields_.isAddQuitMenuItem,
         .quitMenuTypes = fields_.addQuitMenuItemMenuTypeArray,
         .applicationName = platform_.application().currentApplication().localizedName.value_or(
             setup_.applicationName),
         .launchedAtLogin = loginItems_.isLaunchAutomaticallyOnLogin()});
    return menu;
}

platform::ImagePointer TamsellAppDelegate::imageFromReference(std::string_view reference) {
    platform::ImagePointer image = menubar::resolveImageReference(
        reference, nameToImageDic_, platform_.images(), homeDirectory());
    // Sizing changes the picture: a named one stays as it is for its other users.
    return image ? std::make_shared<platform::Image>(*image) : nullptr;
}

void TamsellAppDelegate::showContextMenu(const platform::MenuPointer& menu) {
    const platform::Point position = menubar::contextMenuPosition(
        platform_.screens().screens(), platform_.input().pointerLocation(), contextMenuX_,
        contextMenuY_);
    platform_.statusBar().popUpContextMenu(menu, position);
}

void TamsellAppDelegate::showContextMenuSoon(platform::MenuPointer menu) {
    contextMenuTimer_ = platform_.mainLoop().addTimer(
        kContextMenuDelay, false, [this, menu = std::move(menu)] { showContextMenu(menu); });
}

void TamsellAppDelegate::clickStatusItem() {
    doAppleScriptWithEvent(core::event_name::kClickMenuBarItem);
}

void TamsellAppDelegate::doubleClickStatusItem() {
    doAppleScriptWithEvent(core::event_name::kDoubleClickMenuBarItem);
}

void TamsellAppDelegate::statusItem_rightMouseDown() {
    doAppleScriptWithEvent(core::event_name::kRightClickMenuBarItem);
}

void TamsellAppDelegate::selectMenu(platform::MenuItem& item) {
    switch (item.action) {
        case platform::MenuAction::SelectMenu:
            if (!isDoEvent(core::event_name::kSelectMenuItem)) return;
            // The tag goes to the script as a 32-bit integer.
            doAppleScriptWithFunction(
                "do" + std::string(core::event_name::kSelectMenuItem),
                {ScriptValue::ofText(item.title), ScriptValue::ofInteger(int32_t(item.tag))});
            return;
        case platform::MenuAction::ChooseLaunchAtLogin:
            chooseLaunchAutomaticallyOnLogin(item);
            return;
        case platform::MenuAction::Quit:
            quit();
            return;
        case platform::MenuAction::None:
            return;
    }
}

void TamsellAppDelegate::menuDidClose(const platform::MenuPointer&) {
    doAppleScriptWithEvent(core::event_name::kMenuDidClose);
}

void TamsellAppDelegate::chooseLaunchAutomaticallyOnLogin(platform::MenuItem& item) {
    const bool enable = item.state != platform::MenuItemState::On;
    item.state = enable ? platform::MenuItemState::On : platform::MenuItemState::Off;
    if (auto changed = loginItems_.setLaunchAutomaticallyOnLogin(enable); !changed) {
        systemLog(changed.error().message);
    }
}

}  // namespace quorvik::program
