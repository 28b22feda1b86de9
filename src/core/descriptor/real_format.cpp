#include "core/descriptor/real_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/base/ascii.h"

namespace quorvik::numbers {

namespace {

// Reals at or beyond these magnitudes show in E notation.
constexpr double kLargestPlainMagnitude = 10000.0;
constexpr double kSmallestPlainMagnitude = 0.0001;

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Checks the number grammar: [+-] digits [. digits] [(e|E) [+-] digits], at least one digit
// in the mantissa.
bool isDecimalNumber(std::string_view text, bool& isInteger) {
    size_t i = 0;
    auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && isAsciiDigit(text[i]))
            ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t mantissaDigits = digits();
    isInteger = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        isInteger = false;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        isInteger = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

}  // namespace

std::string formatReal(double value, int significantDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-1.0E+INF" : "1.0E+INF";

    // "%.*e" gives d.ddd...e±XX with the digits correctly rounded.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, value);
    std::string_view formatted(buffer);
    const size_t ePosition = formatted.find('e');
    const int exponent = std::atoi(buffer + ePosition + 1);
    const bool negative = formatted.front() == '-';

    std::string digits;  // significant digits without the point, trailing zeros dropped
    for (char c : formatted.substr(0, ePosition)) {
        if (isAsciiDigit(c)) digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    const double magnitude = std::fabs(value);
    if (magnitude != 0.0 &&
        (magnitude >= kLargestPlainMagnitude || magnitude <= kSmallestPlainMagnitude)) {
        out += digits[0];
        out += '.';
        out += digits.size() > 1 ? digits.substr(1) : "0";
        out += exponent < 0 ? "E-" : "E+";
        out += std::to_string(std::abs(exponent));
        return out;
    }
    if (exponent >= 0) {
        const size_t integerDigits = size_t(exponent) + 1;
        if (digits.size() <= integerDigits) {
            out += digits + std::string(integerDigits - digits.size(), '0') + ".0";
        } else {
            out += digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
        }
    } else {
        out += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    }
    return out;
}

std::optional<ParsedNumber> parseNumber(std::string_view text) {
    while (!text.empty() && isAsciiSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isAsciiSpace(text.back()))
        text.remove_suffix(1);
    bool isInteger = false;
    if (!isDecimalNumber(text, isInteger)) return std::nullopt;

    // from_chars takes no leading '+'.
    if (text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    if (isInteger) {
        int64_t integer = 0;
        const auto [stop, error] = std::from_chars(text.data(), end, integer);
        if (error == std::errc() && stop == end) return integer;
    }
    double real = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, real);
    if (error != std::errc() || stop != end) return std::nullopt;  // out of range included
    return real;
}

}  // namespace quorvik::numbers
