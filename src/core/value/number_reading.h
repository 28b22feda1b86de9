// How the program reads a number where it expects one from the script: a Number by its
// value, a Text by the decimal number it starts with (0 when it starts with none). Other
// kinds hold no number, so a setting given a list or a record is skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/value/script_value.h"

namespace quorvik {

// The decimal integer a text starts with, after blanks and an optional sign ("12abc" 12,
// "3.9" 3, "x" 0); clamped to the 64-bit range.
int64_t leadingInteger(std::string_view text);

// The decimal number a text starts with, after blanks and an optional sign, with a
// fraction and an exponent ("2.5s" 2.5, "1e3" 1000, "x" 0). Words such as "inf" are no
// number.
double leadingNumber(std::string_view text);

// A Number truncated toward zero (a Boolean as 1 or 0), a Text's leading integer.
std::optional<int64_t> integerValueOf(const ScriptValue& value);
// The same, clamped to the 32-bit range, for the program's 32-bit settings.
std::optional<int32_t> int32ValueOf(const ScriptValue& value);
// A Number's value, a Text's leading number.
std::optional<double> realValueOf(const ScriptValue& value);

// A real truncated toward zero and clamped to the 32-bit range (NaN gives 0), as screen
// coordinates and sizes are given to scripts.
int32_t truncatedInt32(double value);

}  // namespace quorvik
