// What a reference names: reading it, changing it, and its specifier's text.
#pragma once

#include <string>

#include "script/engine/script_object.h"
#include "script/runtime/operation_context.h"
#include "script/runtime/script_error.h"

namespace quorvik::script {

// The value the reference names in `container` (its container, looked through when that
// is a reference itself): -1728 for a missing element or field, -2753 for an unset
// property or global.
ScriptResult<Value> referencedValue(const ReferenceObject& reference, const Value& container,
                                    const OperationContext& context);

// `set contents of r to v`: only a list's item, a field the record has, a property or a
// global can change; anything else fails with -10006.
ScriptResult<void> setReferencedValue(const ReferenceObject& reference, const Value& container,
                                      Value newValue, const OperationContext& context);

// "item 2 of {1, 2}", "price of {price:3}", "counter of «script»": the reference in source
// form, given its container's.
std::string referenceSpecifier(const ReferenceObject& reference,
                               const std::string& containerSource);

}  // namespace quorvik::script
