#include "webview/window_style.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvik::webview {
namespace {

ScriptList textList(const std::vector<std::string>& names) {
    ScriptList list;
    for (const std::string& name : names)
        list.push_back(ScriptValue::ofText(name));
    return list;
}

TEST(WindowStyle, NamesAddTheirBitsAndAnEmptyListIsTheDefault) {
    struct Row {
        const char* description;
        ScriptList names;
        uint32_t mask;
    };
    const Row rows[] = {
        {"names in any case", textList({"HUD", "Titled"}), 0x2001},
        {"empty list", {}, 0x1b},
        {"borderless alone adds nothing", textList({"borderless"}), 0},
        {"unknown names are ignored", textList({"round", "closable"}), 0x2},
        {"names are compared whole", textList({"titled window", "resize"}), 0},
        {"default with utility", textList({"default", "utility"}), 0x1b | 0x10},
        {"resizable", textList({"resizable"}), 0x8},
        {"entries that are not text",
         {ScriptValue::ofInteger(1), ScriptValue::ofText("hud")},
         0x2000},
    };
    for (const Row& row : rows)
        EXPECT_EQ(styleMaskOf(row.names), row.mask) << row.description;
}

TEST(WindowStyle, LevelNamesMatchByTheirBeginningInOrder) {
    struct Row {
        ScriptValue level;
        std::optional<ScriptValue> levelPlus;
        std::optional<int32_t> expected;
    };
    const Row rows[] = {
        {ScriptValue::ofText("DesktopIcon"), {}, 18},
        {ScriptValue::ofText("desktop"), {}, 2},
        // "desktop icons" does not begin with "desktopicon", but with "desktop".
        {ScriptValue::ofText("desktop icons"), {}, 2},
        {ScriptValue::ofText("floatingwindow"), {}, 5},
        {ScriptValue::ofText("status"), {}, 9},
        {ScriptValue::ofText("normal"), ScriptValue::ofInteger(1), 5},
        {ScriptValue::ofText("normal"), ScriptValue::ofText("-2 levels"), 2},
        {ScriptValue::ofInteger(3), ScriptValue::ofInteger(10), 3},
        {ScriptValue::ofReal(7.9), {}, 7},
        // Names are matched at the start only.
        {ScriptValue::ofText("very floating"), ScriptValue::ofInteger(1), std::nullopt},
        {ScriptValue::ofText(""), {}, std::nullopt},
        {ScriptValue::ofList({}), {}, std::nullopt},
    };
    for (const Row& row : rows) {
        const ScriptValue* levelPlus = row.levelPlus ? &*row.levelPlus : nullptr;
        EXPECT_EQ(levelOf(row.level, levelPlus), row.expected) << testing::PrintToString(row.level);
    }
}

}  // namespace
}  // namespace quorvik::webview
