// `quorvik install`: writes (or removes) the desktop entry through which the desktop starts
// a program bundle and hands it the URLs of its schemes and the documents of its types.
#pragma once

#include <span>
#include <string_view>

namespace quorvik::app {

int runInstallTool(std::span<const std::string_view> arguments);

}  // namespace quorvik::app
