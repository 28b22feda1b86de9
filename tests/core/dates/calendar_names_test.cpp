#include "core/dates/calendar_names.h"

#include <gtest/gtest.h>

namespace quorvik::core::dates {
namespace {

TEST(CalendarNames, NamesByNumber) {
    EXPECT_EQ(monthName(1), "January");
    EXPECT_EQ(monthName(9), "September");
    EXPECT_EQ(monthName(12), "December");
    EXPECT_EQ(monthName(0), "");
    EXPECT_EQ(monthName(13), "");
    EXPECT_EQ(weekdayName(1), "Sunday");
    EXPECT_EQ(weekdayName(7), "Saturday");
    EXPECT_EQ(weekdayName(0), "");
    EXPECT_EQ(weekdayName(8), "");
}

TEST(CalendarNames, WordsForMonthsAndWeekdays) {
    const struct {
        const char* word;
        std::optional<int> month;
        std::optional<int> weekday;
    } cases[] = {
        {"January", 1, std::nullopt},
        {"jan", 1, std::nullopt},
        {"SEPT", 9, std::nullopt},
        {"sep", 9, std::nullopt},
        {"May", 5, std::nullopt},
        {"december", 12, std::nullopt},
        {"Sunday", std::nullopt, 1},
        {"sun", std::nullopt, 1},
        {"Tues", std::nullopt, 3},
        {"thur", std::nullopt, 5},
        {"THURS", std::nullopt, 5},
        {"sat", std::nullopt, 7},
        {"", std::nullopt, std::nullopt},
        {"ja", std::nullopt, std::nullopt},
        {"janu", std::nullopt, std::nullopt},
        {"Mayo", std::nullopt, std::nullopt},
        {"septem", std::nullopt, std::nullopt},
        {"weds", std::nullopt, std::nullopt},
    };
    for (const auto& [word, month, weekday] : cases) {
        EXPECT_EQ(monthNamed(word), month) << word;
        EXPECT_EQ(weekdayNamed(word), weekday) << word;
    }
}

}  // namespace
}  // namespace quorvik::core::dates
