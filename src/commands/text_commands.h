// The text-utility command ('Text'/'Util'): {operation, subject, argument} changes the case
// of a text or formats one number with a printf-style format.
//
//   {"uppercaseString", "abc"}       "ABC"
//   {"capitalizedString", "hELLO"}   "Hello"
//   {"printfInt", "%03d", "7"}       "007"
//   {"printfFloat", "%.2f", 3.14159} "3.14"
#pragma once

#include <optional>

#include "core/events/command_event_table.h"
#include "core/value/script_value.h"

namespace quorvik::commands {

// The answer to the command's items: none for fewer than two items. The operation name
// (any letter case) is one of "lowercasestring", "uppercasestring", "capitalizedstring",
// "printfint", "printffloat" and "printfdouble"; the answer is the result text, or missing
// value for any other name, for a subject or argument that is not text or a number, and
// for a format that is not exactly one conversion of the number's kind. The printf
// argument is read as a number (a text by its leading number); an absent one is 0.
std::optional<ScriptValue> textUtil(const ScriptList& items);

// Offers handleAppleEvent_textUtil.
void addTextCommands(core::CommandOperations& operations);

}  // namespace quorvik::commands
