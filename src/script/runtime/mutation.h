// Changing lists and records in place, and `copy`.
//
// Lists and records are shared: `set b to a` makes b the same list, so a change through
// either name shows through the other. `copy a to b` makes a copy all the way down.
#pragma once

#include <cstdint>

#include "script/runtime/operation_context.h"
#include "script/runtime/script_error.h"
#include "script/runtime/value.h"

namespace quorvik::script {

// `set item i of L to v`: 1-based, negative from the end. Texts cannot be changed; any
// container but a list, and an index out of range, fail with -10006
// "Can’t set item 5 of {1, 2} to 3.".
ScriptResult<void> setElement(const Value& list, int64_t index, Value newValue,
                              const DisplayHooks& hooks = {});

// `set beginning of L to v`, `set end of L to v`.
void insertAtBeginning(ListObject& list, Value newValue);
void insertAtEnd(ListObject& list, Value newValue);

// `set label of r to v`: only a field the record has, as findRecordField finds it (records
// grow only by &; `set name of r` changes r's |name| when r has no keyword field name);
// otherwise -10006.
ScriptResult<void> setRecordField(const Value& record, const RecordKey& key, Value newValue,
                                  const DisplayHooks& hooks = {});

// `copy`: lists and records copied all the way down; a value shared twice inside stays
// shared once in the copy, and a list that contains itself gives a copy that contains
// itself. Texts (immutable) and script objects and references (the evaluator's) are shared.
Value deepCopy(const Value& value);

}  // namespace quorvik::script
