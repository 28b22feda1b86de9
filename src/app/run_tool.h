// quorvik run: runs a program's bundle.
#pragma once

#include <span>
#include <string_view>

namespace quorvik::app {

int runRunTool(std::span<const std::string_view> arguments);

}  // namespace quorvik::app
