// Compiles a resolved handler body into instructions for the interpreter's register machine.
#pragma once

#include <memory>

#include "script/engine/bytecode.h"
#include "script/syntax/ast.h"

namespace quorvik::script::bytecode {

// The chunk for a handler whose variables the resolver has bound. Never fails.
std::shared_ptr<const Chunk> compileHandler(const ast::Handler& handler);

}  // namespace quorvik::script::bytecode
