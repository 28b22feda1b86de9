// `do shell script`: runs a command with /bin/sh -c and answers its output.
#pragma once

#include <atomic>
#include <string>

#include "script/runtime/script_error.h"

namespace quorvik::script {

// The command's standard output with line feeds turned into returns and the last line end
// removed, as scripts expect. A non-zero exit status fails with the status as the error
// number and standard error (without its last line end) as the message. A stop request
// kills the command and fails with -128.
ScriptResult<Value> doShellScript(const std::string& command, const std::atomic<bool>* interrupt);

}  // namespace quorvik::script
