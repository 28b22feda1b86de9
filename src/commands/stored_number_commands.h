// Arithmetic on a number kept in the named value store ('Dict'/'Num_'):
// {table, key, "+" | "-" | "*" | "/" | "not", operand}. The stored number (0 when the key
// has none) and the operand are taken as decimal numbers; the result, rounded to 38
// significant digits, replaces the stored number and is answered as a real.
#pragma once

#include <optional>

#include "core/events/command_event_table.h"
#include "core/store/named_value_store.h"
#include "core/value/script_value.h"

namespace quorvik::commands {

// The answer to the items: none for fewer than three; missing value when the stored value
// is no number, the operand cannot be read as one, the operation is unknown, or the result
// is a division by zero or out of range (the stored value is then kept). "not" stores and
// answers the integer 1 when the stored number's integer part is 0, else 0.
std::optional<ScriptValue> handleStoredNumber(core::NamedValueStore& store,
                                              const ScriptList& items);

// Offers handleAppleEvent_DictHandleNumber.
void addStoredNumberCommands(core::CommandOperations& operations, core::NamedValueStore& store);

}  // namespace quorvik::commands
