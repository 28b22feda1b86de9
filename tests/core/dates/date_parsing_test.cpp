#include "core/dates/date_parsing.h"

#include <gtest/gtest.h>

#include "core/dates/date_properties.h"
#include "date_test_support.h"

namespace quorvik::core::dates {
namespace {

// The moment the tests read literals at: Sunday, June 15, 2025 at 10:20:30 AM.
class DateParsing : public ::testing::Test {
  protected:
    const ScriptDate now_ = dateAt(2025, 6, 15, 10, 20, 30);
};

TEST_F(DateParsing, CommonlyWrittenDates) {
    const struct {
        const char* text;
        ScriptDate expected;
    } cases[] = {
        // The date's own text forms.
        {"Tuesday, November 13, 2007 at 3:02:00 AM", dateAt(2007, 11, 13, 3, 2)},
        {"Tuesday, November 13, 2007 3:02:00 AM", dateAt(2007, 11, 13, 3, 2)},
        {"Tuesday, November 13, 2007", dateAt(2007, 11, 13)},
        {"November 13, 2007", dateAt(2007, 11, 13)},
        {"11/13/2007", dateAt(2007, 11, 13)},
        {"11/13/07", dateAt(2007, 11, 13)},
        {"2007-11-13", dateAt(2007, 11, 13)},
        // Each with each kind of time.
        {"November 13, 2007 3:02 AM", dateAt(2007, 11, 13, 3, 2)},
        {"November 13, 2007 3:02:00 PM", dateAt(2007, 11, 13, 15, 2)},
        {"11/13/2007 15:02", dateAt(2007, 11, 13, 15, 2)},
        {"11/13/07 15:02:09", dateAt(2007, 11, 13, 15, 2, 9)},
        {"2007-11-13 3:02 PM", dateAt(2007, 11, 13, 15, 2)},
        {"2007-11-13T15:02:00", dateAt(2007, 11, 13, 15, 2)},
        {"Tuesday, November 13, 2007 at 15:02", dateAt(2007, 11, 13, 15, 2)},
        // Twelve o'clock.
        {"1/1/2000 12:00:00 AM", dateAt(2000, 1, 1, 0)},
        {"1/1/2000 12:00:00 PM", dateAt(2000, 1, 1, 12)},
        {"1/1/2000 12:59 AM", dateAt(2000, 1, 1, 0, 59)},
        {"1/1/2000 0:00", dateAt(2000, 1, 1, 0)},
        {"1/1/2000 23:59:59", dateAt(2000, 1, 1, 23, 59, 59)},
        // Spelling, case and spacing people use.
        {"nov 13 2007", dateAt(2007, 11, 13)},
        {"Sept. 27, 1993", dateAt(1993, 9, 27)},
        {"13 November 2007", dateAt(2007, 11, 13)},
        {"Tue. Nov. 13, 2007", dateAt(2007, 11, 13)},
        {"TUESDAY, NOVEMBER 13, 2007 AT 3:02:00 am", dateAt(2007, 11, 13, 3, 2)},
        {"  11/13/2007   3:02pm  ", dateAt(2007, 11, 13, 15, 2)},
        {"2007/11/13", dateAt(2007, 11, 13)},
        {"11-13-2007", dateAt(2007, 11, 13)},
        {"November 13, 2007, 3 PM", dateAt(2007, 11, 13, 15)},
        {"November 13, 2007 at 3:02:00\u202FPM", dateAt(2007, 11, 13, 15, 2)},
        {"November\u00A013, 2007", dateAt(2007, 11, 13)},
        {"Wednesday, November 13, 2007", dateAt(2007, 11, 13)},  // the weekday is not checked
        // Leap days and the ends of the literal years.
        {"2/29/2000", dateAt(2000, 2, 29)},
        {"February 29, 1600", dateAt(1600, 2, 29)},
        {"1/1/1000", dateAt(1000, 1, 1)},
        {"12/31/9999 11:59:59 PM", dateAt(9999, 12, 31, 23, 59, 59)},
        {"1/1/1900", dateAt(1900, 1, 1)},
        // Parts left out come from now.
        {"May 31", dateAt(2025, 5, 31)},
        {"2/25", dateAt(2025, 2, 25)},
        {"November 13 3:02 PM", dateAt(2025, 11, 13, 15, 2)},
        {"May 31, 10 PM", dateAt(2025, 5, 31, 22)},
        {"3:02 AM", dateAt(2025, 6, 15, 3, 2)},
        {"15:02", dateAt(2025, 6, 15, 15, 2)},
        {"15:02:07", dateAt(2025, 6, 15, 15, 2, 7)},
        {"3PM", dateAt(2025, 6, 15, 15)},
        {"12 am", dateAt(2025, 6, 15, 0)},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parseDate(text, now_), expected) << '"' << text << '"';
    }
}

TEST_F(DateParsing, TextThatIsNoDate) {
    const char* const cases[] = {
        "",
        "   ",
        "yesterday-ish",
        "yesterday",
        "13/45/2020",  // no month 13, no day 45
        "13/1/2020",   // no month 13
        "4/31/2020",   // April has 30 days
        "2/29/2021",   // 2021 is no leap year
        "2/29/1900",   // neither is 1900
        "2/30/2000",
        "0/10/2020",
        "1/0/2020",
        "2007-13-01",
        "2007-02-30",
        "25:00",
        "24:00",
        "12:60",
        "12:30:60",
        "0:30 AM",  // the twelve-hour clock has no hour 0
        "13:00 PM",
        "3",    // an hour alone needs AM or PM
        "3:2",  // minutes take two digits
        "3:02:7",
        "3 : 02",
        "11 / 13 / 2007",
        "Tuesday",
        "Tuesday 3:02 PM",
        "November 2007",
        "November",
        "11/13/2007 3:02 AM tomorrow",
        "November 13, 2007 at",
        "at 3:02",
        "3:02 XM",
        "11/13/207",  // three-digit year
        "11/13/7",
        "0999-01-01",  // before the literal years
        "10000-01-01",
        "1/1/10000",
        "11-13",
        "2007-11",
        "12345678901",
        "11/13/2007\x01",
        "November 13, 2007 \u200B",  // zero-width space is no white space
        "\xFF",
        "November 13 2007 2008",
        "2007-11-13T",
        "2007-11-13 T 15:02",
    };
    for (const char* text : cases) {
        EXPECT_EQ(parseDate(text, now_), std::nullopt) << '"' << text << '"';
    }
}

// Examples of the language guides and of M. Neuburg's AppleScript: The Definitive Guide,
// each read at a "now" of the time it was written.
TEST(DateParsingExamples, FromTheLiterature) {
    const ScriptDate in1993 = dateAt(1993, 6, 1, 9);
    const ScriptDate in2005 = dateAt(2005, 6, 1, 9);
    const ScriptDate in2007 = dateAt(2007, 11, 9, 11, 35, 50);

    const struct {
        const char* text;
        ScriptDate now;
        const char* expected;
    } cases[] = {
        {"7/16/70", in2007, "Wednesday, July 16, 2070 at 12:00:00 AM"},
        {"12/5/54, 12:06 PM", in1993, "Sunday, December 5, 1954 at 12:06:00 PM"},
        {"Sunday, December 5, 1954 12:06 pm", in1993, "Sunday, December 5, 1954 at 12:06:00 PM"},
        {"5/25/2005", in2005, "Wednesday, May 25, 2005 at 12:00:00 AM"},
        {"2/25", in2005, "Friday, February 25, 2005 at 12:00:00 AM"},
        {"8/10/2005 10:00 PM", in2005, "Wednesday, August 10, 2005 at 10:00:00 PM"},
        {"1/1/2000", in2007, "Saturday, January 1, 2000 at 12:00:00 AM"},
    };
    for (const auto& [text, now, expected] : cases) {
        const std::optional<ScriptDate> date = parseDate(text, now);
        ASSERT_TRUE(date) << text;
        EXPECT_EQ(dateText(*date), expected) << text;
    }
    const std::optional<ScriptDate> may3 = parseDate("May 3, 1993", in1993);
    ASSERT_TRUE(may3);
    EXPECT_EQ(fieldsOf(*may3).weekday, 2) << "Monday";
}

// `date "..." of d`: the parts the text leaves out come from d, its time of day included.
TEST(DateParsingExamples, RelativeToAnotherDate) {
    const ScriptDate may3 = dateAt(1993, 5, 3);
    EXPECT_EQ(parseDateRelativeTo("2:30 am", may3), dateAt(1993, 5, 3, 2, 30));

    const std::optional<ScriptDate> threePm = parseDate("3PM", dateAt(1993, 6, 1, 9));
    ASSERT_TRUE(threePm);
    EXPECT_EQ(parseDateRelativeTo("Sept. 27, 1993", *threePm), dateAt(1993, 9, 27, 15));

    const ScriptDate february25 = dateAt(2005, 2, 25);
    const std::optional<ScriptDate> halfPastTen = parseDateRelativeTo("10:30", february25);
    ASSERT_TRUE(halfPastTen);
    EXPECT_EQ(*halfPastTen, dateAt(2005, 2, 25, 10, 30));
    const std::optional<ScriptDate> january24 = parseDateRelativeTo("1/24", *halfPastTen);
    ASSERT_TRUE(january24);
    EXPECT_EQ(dateText(*january24), "Monday, January 24, 2005 at 10:30:00 AM");

    EXPECT_EQ(parseDateRelativeTo("13/45/2020", february25), std::nullopt);
}

TEST(TwoDigitYears, StayInTheCenturyExceptAtItsTurn) {
    const struct {
        int twoDigits;
        int64_t referenceYear;
        int64_t expected;
    } cases[] = {
        {70, 2007, 2070}, {7, 2025, 2007},  {99, 2025, 2099}, {0, 2025, 2000},
        {99, 2005, 1999}, {90, 2010, 1990}, {89, 2010, 2089}, {90, 2011, 2090},
        {5, 1995, 2005},  {10, 1990, 2010}, {11, 1990, 1911}, {5, 1989, 1905},
        {54, 1993, 1954}, {0, 2000, 2000},  {99, 2000, 1999}, {50, -5, -50},
    };
    for (const auto& [twoDigits, referenceYear, expected] : cases) {
        EXPECT_EQ(expandTwoDigitYear(twoDigits, referenceYear), expected)
            << twoDigits << " in " << referenceYear;
    }
}

// Every text form the date shows reads back as the date it came from.
TEST_F(DateParsing, TextFormsRoundTrip) {
    const ScriptDate first = dateAt(1000, 1, 1);
    const ScriptDate last = dateAt(9999, 12, 31, 23, 59, 59);
    const int64_t step = secondsBetween(last, first) / 20011;  // lands on varied times of day
    for (ScriptDate date = first; date <= last; date.secondsSince1904 += step) {
        const DateFields fields = fieldsOf(date);
        const ScriptDate midnight = *withTime(date, 0);
        ASSERT_EQ(parseDate(dateText(date), now_), date) << dateText(date);
        ASSERT_EQ(parseDate(dateString(date), now_), midnight) << dateString(date);
        ASSERT_EQ(parseDate(timeString(date), now_), *withTime(now_, fields.secondsSinceMidnight()))
            << timeString(date);
        ASSERT_EQ(parseDate(dateString(date) + " " + timeString(date), now_), date);
    }
}

// The short date string drops the century, so it reads back within the two-digit window.
TEST_F(DateParsing, ShortDateStringRoundTripsNearNow) {
    for (ScriptDate date = dateAt(2000, 1, 1); date <= dateAt(2099, 12, 31);
         date.secondsSince1904 += 13 * kSecondsPerDay + 3600) {
        ASSERT_EQ(parseDate(shortDateString(date), now_), *withTime(date, 0))
            << shortDateString(date);
    }
    EXPECT_EQ(parseDate(shortDateString(dateAt(1999, 12, 31)), now_), dateAt(2099, 12, 31))
        << "1999 is outside the window of 2025";
}

}  // namespace
}  // namespace quorvik::core::dates
