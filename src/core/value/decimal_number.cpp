#include "core/value/decimal_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

namespace quorvik {

namespace {

// Unsigned whole numbers as decimal digit texts, most significant digit first, without
// leading zeros ("0" for zero). Results have at most a few hundred digits, so schoolbook
// arithmetic is quick enough.

std::string withoutLeadingZeros(std::string digits) {
    const size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

int compareDigits(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

std::string addDigits(const std::string& a, const std::string& b) {
    std::string sum;
    int carry = 0;
    for (size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int digit = carry;
        if (i < a.size()) digit += a[a.size() - 1 - i] - '0';
        if (i < b.size()) digit += b[b.size() - 1 - i] - '0';
        sum += char('0' + digit % 10);
        carry = digit / 10;
    }
    std::reverse(sum.begin(), sum.end());
    return withoutLeadingZeros(sum);
}

// a - b, for a >= b.
std::string subtractDigits(const std::string& a, const std::string& b) {
    std::string difference = a;
    int borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int digit = (a[a.size() - 1 - i] - '0') - borrow;
        if (i < b.size()) digit -= b[b.size() - 1 - i] - '0';
        borrow = digit < 0 ? 1 : 0;
        difference[a.size() - 1 - i] = char('0' + digit + 10 * borrow);
    }
    return withoutLeadingZeros(difference);
}

std::string multiplyDigits(const std::string& a, const std::string& b) {
    std::vector<int> product(a.size() + b.size(), 0);
    for (size_t i = a.size(); i-- > 0;) {
        for (size_t j = b.size(); j-- > 0;) {
            product[i + j + 1] += (a[i] - '0') * (b[j] - '0');
        }
    }
    for (size_t k = product.size(); k-- > 1;) {
        product[k - 1] += product[k] / 10;
        product[k] %= 10;
    }
    std::string digits;
    for (int digit : product)
        digits += char('0' + digit);
    return withoutLeadingZeros(digits);
}

// The whole part of a / b, for b not zero: long division, one quotient digit at a time.
std::string divideDigits(const std::string& a, const std::string& b) {
    std::string quotient, remainder = "0";
    for (char digit : a) {
        remainder = withoutLeadingZeros(remainder + digit);
        int count = 0;
        while (compareDigits(remainder, b) >= 0) {
            remainder = subtractDigits(remainder, b);
            ++count;
        }
        quotient += char('0' + count);
    }
    return withoutLeadingZeros(quotient);
}

}  // namespace

std::optional<DecimalNumber> DecimalNumber::rounded(bool negative, std::string digits,
                                                    int64_t exponent) {
    digits = withoutLeadingZeros(std::move(digits));
    if (digits == "0") return DecimalNumber();
    // Digits beyond what is kept, also those below the least exponent, are rounded away:
    // a first dropped digit of 5 or more rounds the magnitude up.
    size_t dropped = digits.size() > size_t(kMostDigits) ? digits.size() - kMostDigits : 0;
    if (exponent + int64_t(dropped) < kLeastExponent) dropped = size_t(kLeastExponent - exponent);
    if (dropped > 0) {
        if (dropped > digits.size()) return DecimalNumber();
        const bool up = digits[digits.size() - dropped] >= '5';
        digits.resize(digits.size() - dropped);
        exponent += int64_t(dropped);
        if (digits.empty()) digits = "0";
        if (up) digits = addDigits(digits, "1");
        if (digits.size() > size_t(kMostDigits)) {  // 999...9 became 1000...0
            digits.pop_back();
            ++exponent;
        }
        if (digits == "0") return DecimalNumber();
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (exponent > kMostExponent) {
        // Zeros may still be written out to bring the exponent into range.
        const int64_t spare = kMostDigits - int64_t(digits.size());
        if (exponent - spare > kMostExponent) return std::nullopt;
        digits.append(size_t(exponent - kMostExponent), '0');
        exponent = kMostExponent;
    }
    return DecimalNumber(negative, std::move(digits), int(exponent));
}

DecimalNumber DecimalNumber::ofInteger(int64_t value) {
    const bool negative = value < 0;
    // The magnitude as unsigned, so that the most negative value has one too.
    const uint64_t magnitude = negative ? 0 - uint64_t(value) : uint64_t(value);
    return *rounded(negative, std::to_string(magnitude), 0);
}

std::optional<DecimalNumber> DecimalNumber::ofDouble(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return parse(std::string_view(text, size_t(written.ptr - text)));
}

std::optional<DecimalNumber> DecimalNumber::parse(std::string_view text) {
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    std::string digits;
    int64_t exponent = 0;
    bool seenPoint = false, seenDigit = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            digits += c;
            seenDigit = true;
            if (seenPoint) --exponent;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit) return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            negativeExponent = text[at++] == '-';
        int64_t written = 0;
        const size_t start = at;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            written = std::min<int64_t>(written * 10 + (text[at] - '0'), 1'000'000);
        if (at == start) return std::nullopt;
        exponent += negativeExponent ? -written : written;
    }
    if (at != text.size()) return std::nullopt;
    std::optional<DecimalNumber> number = rounded(negative, std::move(digits), exponent);
    if (number && number->isZero()) number->negative_ = false;
    return number;
}

std::optional<DecimalNumber> DecimalNumber::plus(const DecimalNumber& other) const {
    // Both over the smaller exponent, then a sum or a difference of magnitudes.
    const int exponent = std::min(exponent_, other.exponent_);
    const std::string a = digits_ + std::string(size_t(exponent_ - exponent), '0');
    const std::string b = other.digits_ + std::string(size_t(other.exponent_ - exponent), '0');
    if (negative_ == other.negative_) return rounded(negative_, addDigits(a, b), exponent);
    const int order = compareDigits(a, b);
    if (order == 0) return DecimalNumber();
    return order > 0 ? rounded(negative_, subtractDigits(a, b), exponent)
                     : rounded(other.negative_, subtractDigits(b, a), exponent);
}

std::optional<DecimalNumber> DecimalNumber::minus(const DecimalNumber& other) const {
    DecimalNumber negated = other;
    if (!negated.isZero()) negated.negative_ = !negated.negative_;
    return plus(negated);
}

std::optional<DecimalNumber> DecimalNumber::times(const DecimalNumber& other) const {
    if (isZero() || other.isZero()) return DecimalNumber();
    return rounded(negative_ != other.negative_, multiplyDigits(digits_, other.digits_),
                   int64_t(exponent_) + other.exponent_);
}

std::optional<DecimalNumber> DecimalNumber::dividedBy(const DecimalNumber& other) const {
    if (other.isZero()) return std::nullopt;
    if (isZero()) return DecimalNumber();
    // Enough digits in the quotient that rounding to kMostDigits sees its first dropped
    // digit: the digits after it cannot turn a 4 into a 5.
    const size_t scale = size_t(kMostDigits) + 2 + other.digits_.size();
    const std::string quotient = divideDigits(digits_ + std::string(scale, '0'), other.digits_);
    return rounded(negative_ != other.negative_, quotient,
                   int64_t(exponent_) - other.exponent_ - int64_t(scale));
}

double DecimalNumber::toDouble() const {
    const std::string text = (negative_ ? "-" : "") + digits_ + "e" + std::to_string(exponent_);
    return std::strtod(text.c_str(), nullptr);
}

int64_t DecimalNumber::toInt64() const {
    std::string whole = digits_;
    if (exponent_ < 0) {
        whole = size_t(-exponent_) >= whole.size()
                    ? "0"
                    : whole.substr(0, whole.size() - size_t(-exponent_));
    } else {
        whole.append(size_t(exponent_), '0');
    }
    // 9223372036854775807 has 19 digits.
    const std::string most = std::to_string(std::numeric_limits<int64_t>::max());
    if (compareDigits(whole, most) > 0) {
        return negative_ ? std::numeric_limits<int64_t>::min()
                         : std::numeric_limits<int64_t>::max();
    }
    const int64_t magnitude = std::stoll(whole);
    return negative_ ? -magnitude : magnitude;
}

std::string DecimalNumber::toString() const {
    std::string text = digits_;
    if (exponent_ >= 0) {
        if (!isZero()) text.append(size_t(exponent_), '0');
    } else {
        const size_t fraction = size_t(-exponent_);
        if (text.size() <= fraction) text.insert(0, fraction - text.size() + 1, '0');
        text.insert(text.size() - fraction, ".");
    }
    return negative_ ? "-" + text : text;
}

}  // namespace quorvik
