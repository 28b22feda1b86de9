// quorvik hotkey: presses a hot key of a running program by its name, so that a desktop's
// own keyboard shortcut settings can run a script's hot key in any session.
#pragma once

#include <span>
#include <string_view>

namespace quorvik::app {

int runHotKeyTool(std::span<const std::string_view> arguments);

}  // namespace quorvik::app
