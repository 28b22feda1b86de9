// quorvik service: hands a service request (text, files or a URL) to a running program.
#pragma once

#include <span>
#include <string_view>

namespace quorvik::app {

int runServiceTool(std::span<const std::string_view> arguments);

}  // namespace quorvik::app
