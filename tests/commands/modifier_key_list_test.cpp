#include "commands/modifier_key_list.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvik::commands {
namespace {

std::vector<std::string> namesOf(const ScriptList& list) {
    std::vector<std::string> names;
    for (const ScriptValue& item : list)
        names.push_back(item.text() ? *item.text() : "(not text)");
    return names;
}

platform::ModifierState stateWith(const std::function<void(platform::ModifierState&)>& press) {
    platform::ModifierState state;
    press(state);
    return state;
}

TEST(ModifierKeyList, NamesWhatIsDownInTheFixedOrder) {
    const struct {
        const char* row;
        platform::ModifierState state;
        std::vector<std::string> names;
    } cases[] = {
        {"nothing down", {}, {}},
        {"shift and the left button",
         stateWith([](auto& s) {
             s.shift = true;
             s.mouseButtons[0] = true;
         }),
         {"shift", "mouseButtonLeft"}},
        {"caps lock on", stateWith([](auto& s) { s.capsLock = true; }), {"caps"}},
        // Set in reverse order: the list follows its own order, not the order of pressing.
        {"every key",
         stateWith([](auto& s) {
             s.kana = s.eisuu = s.capsLock = s.fn = s.option = s.shift = s.command = s.control =
                 true;
         }),
         {"control", "command", "shift", "option", "fn", "caps", "eisuu", "kana"}},
        {"every button",
         stateWith([](auto& s) { s.mouseButtons.fill(true); }),
         {"mouseButtonLeft", "mouseButtonRight", "mouseButtonCenter", "mouseButton4",
          "mouseButton5", "mouseButton6", "mouseButton7", "mouseButton8"}},
        {"keys before buttons",
         stateWith([](auto& s) {
             s.mouseButtons[7] = true;
             s.mouseButtons[2] = true;
             s.kana = true;
             s.command = true;
         }),
         {"command", "kana", "mouseButtonCenter", "mouseButton8"}},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(namesOf(getModsArray(example.state)), example.names) << example.row;
    }
}

}  // namespace
}  // namespace quorvik::commands
