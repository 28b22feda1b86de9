// How timers, opened files, services and finished shell commands reach the script: a
// handler by name with its arguments. The delegate runs it through the runner, whose result
// record is then applied.
#pragma once

#include <functional>
#include <string_view>

#include "core/value/script_value.h"

namespace quorvik::core {

using RunHandler = std::function<void(std::string_view name, ScriptList arguments)>;

}  // namespace quorvik::core
