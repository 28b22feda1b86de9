// The command events through which a running handler reaches the runner and the result
// record interpreter: run another handler ('QvIk'/'RunH', also 'QVIK') and apply a result
// record at once ('QvIk'/'Hndl', also 'QVIK').
#pragma once

#include <functional>
#include <string_view>

#include "core/descriptor/descriptor.h"
#include "core/events/command_event_table.h"
#include "core/value/script_value.h"

namespace quorvik::core {

struct RunnerCommandTargets {
    // doAppleScriptWithFunction: runs a handler with arguments.
    std::function<void(std::string_view name, ScriptList arguments)> runHandler;
    // handleAppleScriptResult, performed on the main thread (the caller waits for it).
    std::function<void(const Descriptor& result)> handleResult;
};

// runHandler reads its input as a record and runs "doHandler" followed by the record's
// "handler" text (any case of the label) with the record, as sent, as its one argument;
// handleResult hands its direct parameter as it came to the interpreter. Neither answers.
void addRunnerCommands(CommandOperations& operations, RunnerCommandTargets targets);

}  // namespace quorvik::core
