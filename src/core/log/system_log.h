// The system log: one line per message. The program writes its log to standard error as
// "quorvik[pid]: message", where journald or the terminal picks it up.
#pragma once

#include <functional>
#include <string_view>

namespace quorvik::core {

using SystemLog = std::function<void(std::string_view line)>;

// Writes each line to standard error with the program's name and process id before it.
SystemLog standardErrorLog();

}  // namespace quorvik::core
