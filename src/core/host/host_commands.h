// The script host's own command events that need nothing but the log: writing a value to
// the system log ('Debu'/'gLog') and sleeping ('Slee'/'p___').
#pragma once

#include <functional>
#include <string_view>

#include "core/events/command_event_manager.h"
#include "core/value/script_value.h"

namespace quorvik::core {

using SystemLog = std::function<void(std::string_view line)>;

// log: while isDebugLog is on, writes the value's printable description (a text as it is),
// or "Unknown Value" when the direct parameter has no value reading. sleep: blocks for the
// value's real number of seconds when it is above 0 (a text counts by its leading number).
void registerHostCommands(CommandEventManager& manager, const bool& isDebugLog,
                          SystemLog systemLog);

// The real number a value reading gives for sleep: a number's value, a text's leading
// number (after blanks), anything else 0.
double secondsOf(const ScriptValue& value);

}  // namespace quorvik::core
