// The list commands, both applying the operations of list_operations.h:
//   'Dict'/'List' {table, key, operation[, A1, A2, A3]} works on the list stored under the key
//       in a table of the named value store, creating the table and an empty list as needed,
//       and answers the operation's result (missing value when it has none). A stored value
//       that is not a list is left alone and answered with nothing.
//   'Hndl'/'List' {list, operation[, A1, A2, A3]} works on a copy of the list and answers
//       {the changed copy, the operation's result or missing value}.
#pragma once

#include <optional>

#include "commands/regex_operations.h"
#include "core/events/command_event_table.h"
#include "core/store/named_value_store.h"
#include "core/value/script_value.h"

namespace quorvik::commands {

// 'Dict'/'List': none for fewer than three items or a stored value that is not a list.
std::optional<ScriptValue> handleStoredList(core::NamedValueStore& store, const ScriptList& items,
                                            RegexCache& regexes);

// 'Hndl'/'List': none for fewer than two items; missing value when the first is not a list.
std::optional<ScriptValue> handlePassedList(const ScriptList& items, RegexCache& regexes);

// Offers handleAppleEvent_DictHandleList and handleAppleEvent_ListHandle, which share one
// pattern cache.
void addListCommands(core::CommandOperations& operations, core::NamedValueStore& store);

}  // namespace quorvik::commands
