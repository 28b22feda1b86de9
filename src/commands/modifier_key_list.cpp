#include "commands/modifier_key_list.h"

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace quorvik::commands {

namespace {

constexpr std::array<std::string_view, 8> kMouseButtonNames = {
    "mouseButtonLeft", "mouseButtonRight", "mouseButtonCenter", "mouseButton4",
    "mouseButton5",    "mouseButton6",     "mouseButton7",      "mouseButton8",
};
static_assert(kMouseButtonNames.size() ==
                  std::tuple_size_v<decltype(platform::ModifierState::mouseButtons)>,
              "one name per mouse button");

}  // namespace

ScriptList getModsArray(const platform::ModifierState& state) {
    const std::pair<bool, std::string_view> keys[] = {
        {state.control, "control"}, {state.command, "command"}, {state.shift, "shift"},
        {state.option, "option"},   {state.fn, "fn"},           {state.capsLock, "caps"},
        {state.eisuu, "eisuu"},     {state.kana, "kana"},
    };
    ScriptList names;
    for (const auto& [down, name] : keys) {
        if (down) names.push_back(ScriptValue::ofText(std::string(name)));
    }
    for (size_t button = 0; button < kMouseButtonNames.size(); ++button) {
        if (state.mouseButtons[button]) {
            names.push_back(ScriptValue::ofText(std::string(kMouseButtonNames[button])));
        }
    }
    return names;
}

}  // namespace quorvik::commands
