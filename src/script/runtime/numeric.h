// Number rules shared by coercion, arithmetic and `round`.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "script/runtime/script_error.h"
#include "script/runtime/value.h"

namespace quorvik::script {

// The nearest whole number, ties to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
double roundHalfToEven(double value);

// A real as the integer `as integer` makes of it: rounded to the nearest (ties to even),
// nothing when the result lies outside the language's integer range or the real is no
// finite number.
std::optional<int64_t> realToInteger(double value);

// The number a text spells (surrounding white space allowed): an integer when written as
// one and within the integer range, otherwise a real; nothing when the text is no number.
std::optional<Value> numberFromText(std::string_view text);

// base raised to exponent, rounded to the nearest double (ties to even) as a correctly
// rounded pow gives it. The C library's pow may land one unit off, as for 10^23, whose
// exact value lies halfway between two doubles; the extended-precision power settles it.
double power(double base, double exponent);

// A real result, or error -2702 when the computation overflowed or gave no number (NaN).
ScriptResult<Value> finiteReal(double value);

// An integer result from a double that holds a whole number: an integer when it lies in
// the language's range, a real otherwise (as integer arithmetic that leaves the range).
Value wholeNumber(double value);

}  // namespace quorvik::script
