// Values to descriptors and back, for everything that crosses between a script and its
// host: handler arguments and results, command events and replies, stored state.
#pragma once

#include "core/descriptor/descriptor.h"
#include "script/runtime/operation_context.h"
#include "script/runtime/script_error.h"

namespace quorvik::script {

// Booleans as 'bool', integers as 'long', reals as 'doub', texts as 'utxt', lists and
// records item by item (user labels in the 'usrf' list, property terms as keyword fields),
// classes as 'type', constants as 'enum', null as 'null', dates as 'ldt '. A reference is
// sent as its element. Nothing, script objects and handlers cannot be
// sent (-1700).
ScriptResult<Descriptor> toDescriptor(const Value& value, const OperationContext& context);

// The reverse. Integers beyond the language's range become reals; a type that is none of
// the above arrives as its text, or fails with -1700 when it has none.
ScriptResult<Value> fromDescriptor(const Descriptor& descriptor);

}  // namespace quorvik::script
