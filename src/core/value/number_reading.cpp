#include "core/value/number_reading.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/base/ascii.h"

namespace quorvik {

namespace {

// The text after leading blanks, and whether a minus sign came before the number.
struct SignedDigits {
    std::string_view digits;
    bool negative = false;
};

SignedDigits afterBlanksAndSign(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return {};
    text.remove_prefix(start);
    SignedDigits result;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        result.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    result.digits = text;
    return result;
}

}  // namespace

int64_t leadingInteger(std::string_view text) {
    const SignedDigits number = afterBlanksAndSign(text);
    // Accumulated negatively so that the most negative value fits.
    int64_t value = 0;
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    for (char c : number.digits) {
        if (!isAsciiDigit(c)) break;
        const int digit = c - '0';
        if (value < (kMin + digit) / 10) {
            value = kMin;
            break;
        }
        value = value * 10 - digit;
    }
    if (number.negative) return value;
    return value == kMin ? std::numeric_limits<int64_t>::max() : -value;
}

double leadingNumber(std::string_view text) {
    const SignedDigits number = afterBlanksAndSign(text);
    const std::string_view digits = number.digits;
    const bool startsNumber =
        !digits.empty() &&
        (isAsciiDigit(digits.front()) ||
         (digits.front() == '.' && digits.size() > 1 && isAsciiDigit(digits[1])));
    if (!startsNumber) return 0;
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return number.negative ? -value : value;
}

std::optional<int64_t> integerValueOf(const ScriptValue& value) {
    if (const Number* number = value.number()) return number->asInt64();
    if (const std::string* text = value.text()) return leadingInteger(*text);
    return std::nullopt;
}

namespace {

int32_t clampedInt32(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::optional<int32_t> int32ValueOf(const ScriptValue& value) {
    const std::optional<int64_t> integer = integerValueOf(value);
    if (!integer) return std::nullopt;
    return clampedInt32(*integer);
}

int32_t truncatedInt32(double value) {
    return clampedInt32(Number::real(value).asInt64());
}

std::optional<double> realValueOf(const ScriptValue& value) {
    if (const Number* number = value.number()) return number->asDouble();
    if (const std::string* text = value.text()) return leadingNumber(*text);
    return std::nullopt;
}

}  // namespace quorvik
