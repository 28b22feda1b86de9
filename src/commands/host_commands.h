// The script host's own command events that need nothing but the log: writing a value to
// the system log ('Debu'/'gLog') and sleeping ('Slee'/'p___').
#pragma once

#include "core/events/command_event_table.h"
#include "core/log/system_log.h"
#include "core/value/script_value.h"

namespace quorvik::commands {

// log: while isDebugLog is on, writes the value's printable description (a text as it is),
// or "Unknown Value" when the direct parameter has no value reading. sleep: blocks for the
// value's real number of seconds when it is above 0 (a text counts by its leading number).
void addHostCommands(core::CommandOperations& operations, const bool& isDebugLog,
                     core::SystemLog systemLog);

// The real number a value reading gives for sleep: a number's value, a text's leading
// number (after blanks), anything else 0.
double secondsOf(const ScriptValue& value);

}  // namespace quorvik::commands
