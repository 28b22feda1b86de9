// A command record as the shell command runner reads it: which program to start, with what
// arguments and in which folder, which handler gets the results, and whether it reports
// once at its end or piece by piece while it runs. Keys are read in any letter case.
//
//   {commandPath:"/bin/echo", argvList:{"hi", 3}, currentDirectory:"~/Desktop",
//    handler:"Echo", interval:0.5, outputType:"error", |name|:"echoes"}
#pragma once

#include <optional>
#include <string>

#include "core/value/script_value.h"
#include "platform/child_process.h"

namespace quorvik::commands {

struct CommandRequest {
    platform::ProcessLaunch launch;
    // The suffix of "doCommandResult"; empty: no handler is called.
    std::string handler;
    // Seconds between reports while the command runs (above 0); none: one report at its end.
    std::optional<double> interval;
    // Interval mode reports standard error instead of standard output.
    bool reportsError = false;
};

// The request a command record describes; nothing without "commandpath". Arguments that
// are not texts are passed in their text form (3 as "3"); the working directory defaults to
// the home folder and may start with "~"; an interval of 0 or less, or no number, is 1 s.
std::optional<CommandRequest> commandRequestOf(const ScriptRecord& command);

// Where a command is kept in the task table: its "name", or without one the record itself.
ScriptValue taskKeyOf(const ScriptRecord& command);

}  // namespace quorvik::commands
