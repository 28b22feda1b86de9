#include "script/runtime/numeric.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <variant>

#include "core/descriptor/real_format.h"
#include "script/runtime/errors.h"

namespace quorvik::script {

double roundHalfToEven(double value) {
    if (!std::isfinite(value)) return value;
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction < 0.5) return lower;
    if (fraction > 0.5) return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

std::optional<int64_t> realToInteger(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double rounded = roundHalfToEven(value);
    if (rounded < double(kSmallestInteger) || rounded > double(kLargestInteger)) {
        return std::nullopt;
    }
    return int64_t(rounded);
}

std::optional<Value> numberFromText(std::string_view text) {
    const std::optional<numbers::ParsedNumber> parsed = numbers::parseNumber(text);
    if (!parsed) return std::nullopt;
    if (const int64_t* integer = std::get_if<int64_t>(&*parsed)) {
        return Value::integer(*integer);  // beyond the integer range: a real
    }
    const double real = std::get<double>(*parsed);
    if (!std::isfinite(real)) return std::nullopt;
    return Value::real(real);
}

namespace {

// Past this exponent every power of a base other than 0 and ±1 leaves long double's range.
constexpr double kLongestExactPower = 16384.0;

// base^exponent held exactly in long double, when the exponent is a positive whole number
// and every product on the way is exact; nothing otherwise.
std::optional<long double> exactWholePower(double base, double exponent) {
    if (exponent < 1.0 || exponent > kLongestExactPower || std::trunc(exponent) != exponent) {
        return std::nullopt;
    }
    long double result = 1.0L;
    long double square = base;
    for (auto remaining = static_cast<uint64_t>(exponent); remaining != 0; remaining >>= 1) {
        if (remaining & 1U) {
            const long double product = result * square;
            if (std::fma(result, square, -product) != 0.0L) return std::nullopt;
            result = product;
        }
        if (remaining > 1) {
            const long double squared = square * square;
            if (std::fma(square, square, -squared) != 0.0L) return std::nullopt;
            square = squared;
        }
    }
    return result;
}

}  // namespace

double power(double base, double exponent) {
    const double fromLibrary = std::pow(base, exponent);
    const long double extended =
        std::pow(static_cast<long double>(base), static_cast<long double>(exponent));
    const auto rounded = static_cast<double>(extended);
    if (rounded == fromLibrary || !std::isfinite(rounded) || !std::isfinite(fromLibrary)) {
        return rounded;
    }
    // The two differ by one unit, the exact power lies near the halfway point between them.
    const long double halfway =
        static_cast<long double>(fromLibrary) / 2 + static_cast<long double>(rounded) / 2;
    if (extended != halfway) return rounded;
    // Exactly halfway in extended precision: the tie rule decides only when the power is
    // exactly that value; otherwise the extended result was itself rounded onto the
    // halfway point and the library's answer stands.
    if (const std::optional<long double> exact = exactWholePower(base, exponent)) {
        return static_cast<double>(*exact);
    }
    return fromLibrary;
}

ScriptResult<Value> finiteReal(double value) {
    if (!std::isfinite(value)) return numericResultTooLarge();
    return Value::real(value);
}

Value wholeNumber(double value) {
    if (value >= double(kSmallestInteger) && value <= double(kLargestInteger)) {
        return Value::integer(int64_t(value));
    }
    return Value::real(value);
}

}  // namespace quorvik::script
