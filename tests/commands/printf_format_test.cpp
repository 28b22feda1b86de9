#include "commands/printf_format.h"

#include <gtest/gtest.h>

namespace quorvik::commands {
namespace {

TEST(PrintfFormat, FormatsItsOneNumber) {
    const struct {
        const char* format;
        int32_t value;
        std::optional<std::string> expected;
    } integers[] = {
        {"%03d", 7, "007"},
        {"%d : ", 12, "12 : "},
        {"No. %-4i|", 5, "No. 5   |"},
        {"%x %% %%", 255, "ff % %"},
        {"%+.3d", 4, "+004"},
        {"%#o", 8, "010"},
        {"plain text", 1, std::nullopt},  // no conversion
        {"%d and %d", 1, std::nullopt},   // two
        {"%s", 1, std::nullopt},          // not a number's
        {"%n", 1, std::nullopt},          // writes through a pointer
        {"%f", 1, std::nullopt},          // a double's
        {"%ld", 1, std::nullopt},         // a length modifier
        {"%*d", 1, std::nullopt},         // width from an argument
        {"%.*d", 1, std::nullopt},
        {"%99999d", 1, std::nullopt},  // a huge width
        {"%", 1, std::nullopt},        // cut short
        {"%5", 1, std::nullopt},
    };
    for (const auto& [format, value, expected] : integers) {
        EXPECT_EQ(formatInteger(format, value), expected) << format;
    }
    const struct {
        const char* format;
        double value;
        std::optional<std::string> expected;
    } reals[] = {
        {"%.2f", 3.14159, "3.14"},    {"%e", 1500.0, "1.500000e+03"}, {"%g%%", 0.5, "0.5%"},
        {"%08.3f", -2.5, "-002.500"}, {"%d", 1.0, std::nullopt},      {"%Lf", 1.0, std::nullopt},
        {"%f %f", 1.0, std::nullopt},
    };
    for (const auto& [format, value, expected] : reals) {
        EXPECT_EQ(formatReal(format, value), expected) << format;
    }
}

TEST(PrintfFormat, ANulInTheFormatHidesNoSecondConversion) {
    EXPECT_EQ(formatInteger(std::string_view("%d\0%s", 5), 1), std::nullopt);
}

}  // namespace
}  // namespace quorvik::commands
