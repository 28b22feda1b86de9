// The computations behind the built-in text commands and text properties: offset,
// ASCII character / ASCII number, character id / id, and quoted form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/runtime/operation_context.h"
#include "script/runtime/script_error.h"
#include "script/runtime/value.h"

namespace quorvik::script {

// `offset of part in text`: the 1-based character position of the first occurrence, 0
// when there is none; both operands are made text first. Honours the considerations.
ScriptResult<int64_t> offsetOf(const Value& part, const Value& text,
                               const OperationContext& context);

// `ASCII character n`: the character of code n (0-255) in the Mac OS Roman encoding, the
// primary encoding of US English systems that the command has always used (202 is a
// no-break space, 165 a bullet).
ScriptResult<Value> asciiCharacter(const Value& code, const OperationContext& context);

// `ASCII number text`: the Mac OS Roman code of the text's first character.
ScriptResult<Value> asciiNumber(const Value& text, const OperationContext& context);

// `character id n` / `character id {n1, n2, ...}`: the text of those Unicode code points.
ScriptResult<Value> characterWithId(const Value& codePointOrList, const OperationContext& context);

// `id of text`: the code point of a text that is one code point, otherwise the list of
// its code points ({} for the empty text).
Value idOf(std::string_view text);

// `quoted form of text`: the text in single quotes for a shell, each ' written '\''
// (it's -> 'it'\''s').
std::string quotedForm(std::string_view text);

}  // namespace quorvik::script
