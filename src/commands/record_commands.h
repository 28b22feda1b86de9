// The record, text and number values scripts keep in the named value store, and records
// passed in the event:
//   'Dict'/'Dict' {table, key, operation, A1, A2}   the record operations on a stored record
//   'Hndl'/'Dict' {record, operation, A1, A2}       the same on a copy of the record given:
//                                                   answers {the record after, the result}
//   'Dict'/'Text' {table, key, operation, A1, A2}   "append" A1 to a stored text, "compare"
//                                                   it with A1 by the ordering A2
// A table that does not exist is made first, even when the command then fails.
#pragma once

#include <optional>

#include "core/events/command_event_table.h"
#include "core/store/named_value_store.h"
#include "core/value/script_value.h"

namespace quorvik::commands {

// None for fewer than three items and for a stored value that is not a record (left as it
// is); an empty record is stored when the key has none. The operation's result, or missing
// value.
std::optional<ScriptValue> handleStoredRecord(core::NamedValueStore& store,
                                              const ScriptList& items);

// None for fewer than two items; missing value when the first item is not a record.
std::optional<ScriptValue> handlePassedRecord(const ScriptList& items);

// None for fewer than three items; missing value for a stored value that is not text and
// for an unknown operation. "append" stores and answers the stored text (empty when the key
// has none) followed by A1's text; "compare" answers -1, 0 or 1.
std::optional<ScriptValue> handleStoredText(core::NamedValueStore& store, const ScriptList& items);

// Offers handleAppleEvent_DictHandleDict, handleAppleEvent_DictHandle and
// handleAppleEvent_DictHandleText.
void addRecordCommands(core::CommandOperations& operations, core::NamedValueStore& store);

}  // namespace quorvik::commands
