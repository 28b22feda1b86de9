#include "core/value/decimal_number.h"

#include <cmath>

#include <gtest/gtest.h>

#include "core/value/script_value.h"

namespace quorvik {
namespace {

DecimalNumber decimal(const char* text) {
    const std::optional<DecimalNumber> number = DecimalNumber::parse(text);
    EXPECT_TRUE(number) << text;
    return number.value_or(DecimalNumber());
}

std::optional<std::string> textOf(const std::optional<DecimalNumber>& number) {
    return number ? std::optional(number->toString()) : std::nullopt;
}

TEST(DecimalNumber, ReadsAndWritesDecimalTexts) {
    const struct {
        const char* text;
        std::optional<std::string> written;
    } cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"007", "7"},
        {"3.750", "3.75"},
        {"-.5", "-0.5"},
        {"1E3", "1000"},
        {"12e-4", "0.0012"},
        {"+2.", "2"},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1e", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12abc", std::nullopt},
        // 39 significant digits round to 38, the last one half away from zero.
        {"123456789012345678901234567890123456785", "123456789012345678901234567890123456790"},
        {"-123456789012345678901234567890123456785", "-123456789012345678901234567890123456790"},
        {"1e127", "1" + std::string(127, '0')},
        {"1e164", "1" + std::string(164, '0')},  // 38 digits reach exponent 127
        {"1e165", std::nullopt},                 // beyond the range
        {"1e-128", "0." + std::string(127, '0') + "1"},
        {"4e-129", "0"},  // rounds away to zero
        {"5e-129", "0." + std::string(127, '0') + "1"},
    };
    for (const auto& [text, written] : cases) {
        EXPECT_EQ(textOf(DecimalNumber::parse(text)), written) << text;
    }
}

TEST(DecimalNumber, ComesFromIntegersAndDoublesExactly) {
    EXPECT_EQ(DecimalNumber::ofInteger(-42).toString(), "-42");
    EXPECT_EQ(DecimalNumber::ofInteger(INT64_MIN).toString(), "-9223372036854775808");
    EXPECT_EQ(textOf(DecimalNumber::ofDouble(0.1)), "0.1");  // the double's shortest text
    EXPECT_EQ(textOf(DecimalNumber::ofDouble(-1.5e20)), "-150000000000000000000");
    EXPECT_EQ(DecimalNumber::ofDouble(std::nan("")), std::nullopt);
    EXPECT_EQ(decimal("3.75").toDouble(), 3.75);
    EXPECT_EQ(decimal("-3.99").toInt64(), -3);
    EXPECT_EQ(decimal("1e30").toInt64(), INT64_MAX);
}

TEST(DecimalNumber, ArithmeticRoundsTo38DigitsHalfAwayFromZero) {
    using Operation = std::optional<DecimalNumber> (DecimalNumber::*)(const DecimalNumber&) const;
    const Operation plus = &DecimalNumber::plus, minus = &DecimalNumber::minus,
                    times = &DecimalNumber::times, dividedBy = &DecimalNumber::dividedBy;
    const std::string nines(38, '9');
    const struct {
        const char* a;
        Operation operation;
        const char* b;
        std::optional<std::string> result;
    } cases[] = {
        {"0", plus, "5", "5"},
        {"5", times, "3", "15"},
        {"15", dividedBy, "4", "3.75"},
        {"0.1", plus, "0.2", "0.3"},
        {"1", minus, "1.0001", "-0.0001"},
        {"-2", times, "-2.5", "5"},
        {"1", dividedBy, "3", "0." + std::string(38, '3')},
        {"2", dividedBy, "3", "0." + std::string(37, '6') + "7"},
        {"-2", dividedBy, "3", "-0." + std::string(37, '6') + "7"},
        {nines.c_str(), plus, "1", "1" + std::string(38, '0')},
        {nines.c_str(), plus, "0.5", "1" + std::string(38, '0')},  // half: away from zero
        {nines.c_str(), plus, "0.49", nines},                      // below half: kept
        {"1e127", plus, "1e-128",
         "1" + std::string(127, '0')},            // far apart: the small one rounds away
        {"1e100", times, "1e100", std::nullopt},  // beyond the range
        {"1", dividedBy, "0", std::nullopt},
        {"0", dividedBy, "7", "0"},
        {"7", minus, "7", "0"},
    };
    for (const auto& [a, operation, b, result] : cases) {
        EXPECT_EQ(textOf((decimal(a).*operation)(decimal(b))), result) << a << " op " << b;
    }
}

// A Decimal number keeps its exact value for equality, and is a real everywhere else.
TEST(DecimalNumber, AsAScriptNumber) {
    const Number third = Number::decimal(*decimal("1").dividedBy(decimal("3")));
    EXPECT_TRUE(third.isReal());
    EXPECT_DOUBLE_EQ(third.asDouble(), 1.0 / 3.0);
    EXPECT_EQ(third.decimalValue()->toString(), "0." + std::string(38, '3'));
    EXPECT_NE(third, Number::decimal(decimal("0.3333333333333333333333333333333333333")));
    EXPECT_EQ(Number::decimal(decimal("2.5")), Number::real(2.5));
    EXPECT_EQ(Number::real(2.5).decimalValue(), nullptr);
}

}  // namespace
}  // namespace quorvik
