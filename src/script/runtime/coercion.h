// Coercion: `value as class`, and the implicit coercions the operators make.
//
//   to list        a list stays; a record gives its values; any other value is a one-item list
//   from a list    a one-item list becomes whatever its item can become; a list becomes text
//                  when all its items can (joined with the first text item delimiter)
//   to integer     reals round to the nearest (ties to even) within ±536870911; texts that
//                  spell a number; true and false as 1 and 0
//   to real        integers, texts that spell a number
//   to number      integers and reals stay as they are; a text gives an integer when it
//                  spells one ("1"), a real otherwise ("1.1")
//   to text        numbers as scripts show them, booleans, classes and constants by their
//                  term, dates as their text; text, string and Unicode text are one class
//   to boolean     "true" and "false" in any case, the integers 1 and 0
//   to record      an empty list is the empty record
//   to date        texts that are date literals
//   to character   a text of exactly one character
//   to a unit      (feet, square meters, degrees Celsius...) a number, or a text that spells
//                  one, keeps its number in the unit; a measure converts to another unit of
//                  its category as a real; from a measure, integer, real, number and text
//                  take its number
// Anything else, or a value the target cannot hold, fails with -1700 "Can’t make X into
// type Y.". An operand with no value fails with -2763.
#pragma once

#include <span>
#include <string>

#include "core/base/four_char_code.h"
#include "script/runtime/operation_context.h"
#include "script/runtime/script_error.h"
#include "script/runtime/value.h"

namespace quorvik::script {

ScriptResult<Value> coerce(const Value& value, FourCharCode type, const OperationContext& context);

// `value as {class1, class2, …}`: the value itself when it already is of one of the
// classes, else the first coercion that succeeds; the first class's error when none does.
ScriptResult<Value> coerceToFirstOf(const Value& value, std::span<const FourCharCode> types,
                                    const OperationContext& context);

// The value as text, as `as text` makes it; failures name `typeForMessages` (the
// concatenation operator reports its implicit coercion as Unicode text).
ScriptResult<std::string> textOf(const Value& value, const OperationContext& context,
                                 FourCharCode typeForMessages = FourCharCode::fromChars("ctxt"));

// The value as a number (integer or real), as arithmetic operands are made numbers.
ScriptResult<Value> numberOf(const Value& value, const OperationContext& context);

// The value as an integer within the language's range, as `as integer` makes it.
ScriptResult<int64_t> integerOf(const Value& value, const OperationContext& context);

}  // namespace quorvik::script
