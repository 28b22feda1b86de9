#include "menubar/menu_cache.h"

#include <gtest/gtest.h>

#include "menubar/automatic_menu_items.h"
#include "platform/headless/menu_lines.h"

namespace quorvik::menubar {
namespace {

ScriptList texts(std::initializer_list<const char*> elements) {
    ScriptList list;
    for (const char* element : elements)
        list.push_back(ScriptValue::ofText(element));
    return list;
}

TEST(AddObjectToFront, MovesOrInsertsAtTheFrontAndTrimsTheEnd) {
    const struct {
        std::vector<std::string> list;
        std::string object;
        std::vector<std::string> expected;
    } cases[] = {
        {{}, "a", {"a"}},
        {{"b", "a", "c"}, "a", {"a", "b", "c"}},
        {{"a", "b", "a"}, "a", {"a", "b"}},
        {{"a", "b", "c", "d"}, "e", {"e", "a", "b", "c"}},
    };
    for (auto example : cases) {
        addObjectToFront(example.list, example.object, 4);
        EXPECT_EQ(example.list, example.expected) << example.object;
    }
}

TEST(MenuCache, TheKeyJoinsTheTextsWithoutSeparators) {
    EXPECT_EQ(MenuCache::cacheKey(texts({"Open", "---tag 5"})), "Open---tag 5");
    EXPECT_EQ(MenuCache::cacheKey(texts({"Op", "en---tag 5"})), "Open---tag 5");
    EXPECT_EQ(MenuCache::cacheKey({ScriptValue::ofInteger(3), ScriptValue::ofText("x")}), "3x");
}

TEST(MenuCache, KeepsTheFourMenusUsedLastAndTheSameObjectForTheSameKey) {
    MenuCache cache;
    std::vector<platform::MenuPointer> menus;
    for (const char* key : {"a", "b", "c", "d"}) {
        menus.push_back(std::make_shared<platform::Menu>());
        cache.add(key, menus.back());
    }
    EXPECT_EQ(cache.findMenuFromCache("a"), menus[0]);   // "a" is now the most recent
    cache.add("e", std::make_shared<platform::Menu>());  // pushes out "b", the least recent
    EXPECT_EQ(cache.findMenuFromCache("b"), nullptr);
    EXPECT_EQ(cache.findMenuFromCache("c"), menus[2]);
    EXPECT_EQ(cache.prevMenuTextArray(), (std::vector<std::string>{"c", "e", "a", "d"}));
    EXPECT_EQ(cache.prevMenuArray().size(), 4u);
}

TEST(AutomaticMenuItems, EachComesByItsFlagAndItsMenuTypes) {
    const ScriptList none;
    const ScriptList contextOnly{ScriptValue::ofText("ContextMenu")};
    const ScriptList lowerCase{ScriptValue::ofText("contextmenu")};
    const struct {
        const char* row;
        std::string_view menuType;
        bool launch, version, quit;
        const ScriptList& quitTypes;
        bool empty;  // the menu has no entries of its own
        std::vector<std::string> expected;
    } cases[] = {
        {"all, after a separator",
         kMenuType,
         true,
         true,
         true,
         none,
         false,
         {"Own", "---", "Launch Tester on Login [launch at login]", "---",
          "MADE BY Quorvik " QUORVIK_VERSION " [disabled]", "---", "Quit [quit]"}},
        {"an empty menu gets its first item without a separator",
         kMenuType,
         false,
         false,
         true,
         none,
         true,
         {"Quit [quit]"}},
        {"quit only for context menus: a menu has none",
         kMenuType,
         false,
         false,
         true,
         contextOnly,
         false,
         {"Own"}},
        {"quit only for context menus: a context menu has it",
         kContextMenuType,
         false,
         false,
         true,
         contextOnly,
         false,
         {"Own", "---", "Quit [quit]"}},
        {"types compare exactly", kContextMenuType, false, false, true, lowerCase, false, {"Own"}},
        {"flags off", kPopupMenuType, false, false, false, none, false, {"Own"}},
    };
    for (const auto& example : cases) {
        platform::Menu menu;
        if (!example.empty) menu.entries.emplace_back(platform::MenuItem{.title = "Own"});
        appendAutomaticItems(menu, example.menuType,
                             {.addLaunchAtLogin = example.launch,
                              .launchAtLoginMenuTypes = none,
                              .addVersion = example.version,
                              .versionMenuTypes = none,
                              .addQuit = example.quit,
                              .quitMenuTypes = example.quitTypes,
                              .applicationName = "Tester",
                              .launchedAtLogin = false});
        EXPECT_EQ(platform::headless::menuLines(menu), example.expected) << example.row;
    }
}

}  // namespace
}  // namespace quorvik::menubar
