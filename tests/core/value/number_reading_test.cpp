#include "core/value/number_reading.h"

#include <limits>

#include <gtest/gtest.h>

namespace quorvik {
namespace {

TEST(NumberReading, TextsAreReadByTheNumberTheyStartWith) {
    const struct {
        const char* text;
        int64_t integer;
        double real;
    } cases[] = {
        {"12abc", 12, 12},
        {"  -7 seconds", -7, -7},
        {"+3", 3, 3},
        {"3.9", 3, 3.9},
        {"2.5e1x", 2, 25},
        {".5", 0, 0.5},
        {"abc", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {"+-5", 0, 0},
        {"inf", 0, 0},
        {"nan", 0, 0},
        {"99999999999999999999", std::numeric_limits<int64_t>::max(), 1e20},
        {"-99999999999999999999", std::numeric_limits<int64_t>::min(), -1e20},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(leadingInteger(example.text), example.integer) << example.text;
        EXPECT_DOUBLE_EQ(leadingNumber(example.text), example.real) << example.text;
    }
}

TEST(NumberReading, OnlyNumbersAndTextsHoldANumber) {
    EXPECT_EQ(integerValueOf(ScriptValue::ofReal(-2.9)), -2);
    EXPECT_EQ(integerValueOf(ScriptValue::ofBoolean(true)), 1);
    EXPECT_EQ(integerValueOf(ScriptValue::ofText("5 px")), 5);
    EXPECT_EQ(int32ValueOf(ScriptValue::ofInt64(int64_t(1) << 40)),
              std::numeric_limits<int32_t>::max());
    EXPECT_EQ(realValueOf(ScriptValue::ofText("0.25")), 0.25);
    for (const ScriptValue& noNumber :
         {ScriptValue::ofList({ScriptValue::ofInteger(1)}), ScriptValue::ofRecord({}),
          ScriptValue::missingValue(), ScriptValue::null()}) {
        EXPECT_EQ(integerValueOf(noNumber), std::nullopt);
        EXPECT_EQ(realValueOf(noNumber), std::nullopt);
    }
}

}  // namespace
}  // namespace quorvik
