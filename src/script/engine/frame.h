// A running handler's frame: its locals, who `me` is, whose properties its slots name, the
// current `tell` target and the last statement's result.
#pragma once

#include <cstddef>
#include <span>

#include "script/engine/script_object.h"
#include "script/runtime/value.h"

namespace quorvik::script {

struct Frame {
    Value me;                // the script object the handler was called on
    ScriptObject* owner;     // the script object whose declaration holds the handler
    std::span<Value> slots;  // on the interpreter's value stack
    Value target;            // the `tell` target; Nothing means me
    Value result;            // the value of the last statement evaluated
    Value returned;          // what `return` gave
};

}  // namespace quorvik::script
