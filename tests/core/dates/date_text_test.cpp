#include "core/dates/date_text.h"

#include <gtest/gtest.h>

#include "date_test_support.h"

namespace quorvik::core::dates {
namespace {

TEST(DateText, AllFourFormsOfKnownDates) {
    const struct {
        ScriptDate date;
        const char* text;
        const char* dateString;
        const char* shortDateString;
        const char* timeString;
    } cases[] = {
        {dateAt(2007, 11, 13, 3, 2), "Tuesday, November 13, 2007 at 3:02:00 AM",
         "Tuesday, November 13, 2007", "11/13/07", "3:02:00 AM"},
        {dateAt(2000, 1, 1), "Saturday, January 1, 2000 at 12:00:00 AM",
         "Saturday, January 1, 2000", "1/1/00", "12:00:00 AM"},
        {dateAt(2005, 5, 25), "Wednesday, May 25, 2005 at 12:00:00 AM", "Wednesday, May 25, 2005",
         "5/25/05", "12:00:00 AM"},
        {dateAt(1904, 1, 1), "Friday, January 1, 1904 at 12:00:00 AM", "Friday, January 1, 1904",
         "1/1/04", "12:00:00 AM"},
        {dateAt(1903, 12, 31, 23, 59, 59), "Thursday, December 31, 1903 at 11:59:59 PM",
         "Thursday, December 31, 1903", "12/31/03", "11:59:59 PM"},
        {dateAt(1900, 3, 1, 9, 5, 7), "Thursday, March 1, 1900 at 9:05:07 AM",
         "Thursday, March 1, 1900", "3/1/00", "9:05:07 AM"},
        {dateAt(9999, 12, 31, 23, 59, 59), "Friday, December 31, 9999 at 11:59:59 PM",
         "Friday, December 31, 9999", "12/31/99", "11:59:59 PM"},
        {dateAt(800, 12, 25), "Monday, December 25, 800 at 12:00:00 AM", "Monday, December 25, 800",
         "12/25/00", "12:00:00 AM"},
        {dateAt(0, 6, 1), "Thursday, June 1, 0 at 12:00:00 AM", "Thursday, June 1, 0", "6/1/00",
         "12:00:00 AM"},
        {dateAt(-44, 3, 15, 12), "Thursday, March 15, -44 at 12:00:00 PM",
         "Thursday, March 15, -44", "3/15/44", "12:00:00 PM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dateText(c.date), c.text);
        EXPECT_EQ(dateString(c.date), c.dateString);
        EXPECT_EQ(shortDateString(c.date), c.shortDateString);
        EXPECT_EQ(timeString(c.date), c.timeString);
    }
}

// The twelve-hour clock: the hour after midnight and the hour after noon are 12.
TEST(DateText, TimeStringAroundMidnightAndNoon) {
    const struct {
        int hours;
        int minutes;
        int seconds;
        const char* expected;
    } cases[] = {
        {0, 0, 0, "12:00:00 AM"},   {0, 0, 1, "12:00:01 AM"},    {0, 59, 59, "12:59:59 AM"},
        {1, 0, 0, "1:00:00 AM"},    {11, 59, 59, "11:59:59 AM"}, {12, 0, 0, "12:00:00 PM"},
        {12, 30, 0, "12:30:00 PM"}, {13, 0, 0, "1:00:00 PM"},    {23, 59, 59, "11:59:59 PM"},
    };
    for (const auto& [hours, minutes, seconds, expected] : cases) {
        EXPECT_EQ(timeString(dateAt(2024, 2, 29, hours, minutes, seconds)), expected)
            << hours << ":" << minutes << ":" << seconds;
    }
}

TEST(DateText, EveryWeekdayAndMonthName) {
    // Day n of month n in 2023.
    const char* const expected[] = {
        "Sunday, January 1, 2023",   "Thursday, February 2, 2023",  "Friday, March 3, 2023",
        "Tuesday, April 4, 2023",    "Friday, May 5, 2023",         "Tuesday, June 6, 2023",
        "Friday, July 7, 2023",      "Tuesday, August 8, 2023",     "Saturday, September 9, 2023",
        "Tuesday, October 10, 2023", "Saturday, November 11, 2023", "Tuesday, December 12, 2023",
    };
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(dateString(dateAt(2023, month, month)), expected[month - 1]);
    }
    // A week of weekdays: Monday, January 2 to Saturday, January 7.
    const char* const week[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int day = 2; day <= 7; ++day) {
        EXPECT_TRUE(dateString(dateAt(2023, 1, day)).starts_with(week[day - 2])) << day;
    }
}

}  // namespace
}  // namespace quorvik::core::dates
