// printf-style formats that scripts give for one number ("%03d", "%.2f", "%d : "), checked
// before use: a format must hold exactly one conversion, of the kind of the number it is
// given, without '*' or length modifiers, so that formatting never reads an argument that
// was not given. "%%" stands for "%" and is no conversion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvik::commands {

// The format applied to a 32-bit integer: one of the conversions d, i, o, u, x, X, with the
// flags "-+ #0", a field width and a precision. Nothing for any other format.
std::optional<std::string> formatInteger(std::string_view format, int32_t value);

// The format applied to a double: one of the conversions f, F, e, E, g, G, a, A, with the
// same flags, width and precision. Nothing for any other format.
std::optional<std::string> formatReal(std::string_view format, double value);

}  // namespace quorvik::commands
