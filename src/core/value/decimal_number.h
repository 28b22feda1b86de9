// DecimalNumber: a decimal number of up to 38 significant digits with a decimal exponent,
// for the arithmetic scripts do on stored numbers (sums of money stay exact: 0.1 + 0.2 is
// 0.3). Every result is rounded to 38 significant digits, halves away from zero; a result
// whose exponent leaves -128...127 after rounding, and a division by zero, give nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvik {

class DecimalNumber {
  public:
    static constexpr int kMostDigits = 38;
    static constexpr int kLeastExponent = -128;
    static constexpr int kMostExponent = 127;

    DecimalNumber() = default;  // zero
    static DecimalNumber ofInteger(int64_t value);
    // The shortest decimal that reads back as the double (0.1 is 0.1, not
    // 0.1000000000000000055...); nothing for NaN and the infinities.
    static std::optional<DecimalNumber> ofDouble(double value);
    // A decimal text: an optional sign, digits with an optional point, an optional exponent
    // ("-12.5", "3E+4"); nothing for anything else.
    static std::optional<DecimalNumber> parse(std::string_view text);

    std::optional<DecimalNumber> plus(const DecimalNumber& other) const;
    std::optional<DecimalNumber> minus(const DecimalNumber& other) const;
    std::optional<DecimalNumber> times(const DecimalNumber& other) const;
    std::optional<DecimalNumber> dividedBy(const DecimalNumber& other) const;

    // The nearest double.
    double toDouble() const;
    // The value truncated toward zero, clamped to the 64-bit range.
    int64_t toInt64() const;
    bool isZero() const { return digits_ == "0"; }
    // Plain decimal notation: "3.75", "-0.001", "15", "1" followed by zeros for a large
    // exponent.
    std::string toString() const;

    bool operator==(const DecimalNumber&) const = default;

  private:
    DecimalNumber(bool negative, std::string digits, int exponent)
        : negative_(negative), digits_(std::move(digits)), exponent_(exponent) {}
    // Rounds and normalises a value of any number of digits; nothing when out of range.
    static std::optional<DecimalNumber> rounded(bool negative, std::string digits,
                                                int64_t exponent);

    // The value is (negative ? -1 : 1) * digits * 10^exponent; digits has no leading zeros
    // (zero is "0", never negative) nor trailing ones, and at most kMostDigits digits.
    bool negative_ = false;
    std::string digits_ = "0";
    int exponent_ = 0;
};

}  // namespace quorvik
