// The record operations scripts apply to a record, passed or kept in the named value store:
// read, list, set and remove values by key, replace or empty the whole record, compare it.
// Keys are texts, compared exactly; a key given as another value names its text form.
#pragma once

#include <optional>
#include <string_view>

#include "core/value/script_value.h"

namespace quorvik::commands {

// Runs the operation (its name in any letter case) on the record with the arguments A1 and
// A2 (the empty text when not given): "objectforkey", "allkeysforobject", "setobjectforkey"
// (A1 the value, A2 the key), "removeobjectforkey", "count", "setdict"/"setdictionary",
// "removeallobjects", "removeobjectsforkeys", "allkeys" and "allvalues" (sorted when A1 names
// an ordering: "compare", "caseInsensitiveCompare", "localizedCaseInsensitiveCompare",
// "localizedStandardCompare"), "isequaltodictionary"/"isequaltorecord". The result, or
// nothing for an operation that has none and for an unknown name. Arguments of the wrong
// kind (a text where a list or record belongs) leave the record as it is.
std::optional<ScriptValue> handleRecord(ScriptRecord& record, std::string_view operation,
                                        const ScriptValue& a1, const ScriptValue& a2);

}  // namespace quorvik::commands
