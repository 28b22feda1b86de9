// `quorvik new`: makes a program bundle with an Info.plist and an example script to start
// from.
#pragma once

#include <span>
#include <string_view>

namespace quorvik::app {

int runNewTool(std::span<const std::string_view> arguments);

}  // namespace quorvik::app
