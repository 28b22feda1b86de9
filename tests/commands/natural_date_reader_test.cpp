#include "commands/natural_date_reader.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/scoped_environment.h"

namespace quorvik::commands {
namespace {

using core::CivilTime;
using core::Instant;
using core::TimeZone;

constexpr NumericDateOrder kMonthFirst = NumericDateOrder::monthFirst;
constexpr NumericDateOrder kDayFirst = NumericDateOrder::dayFirst;

TimeZone zoneNamed(const char* name) {
    const std::optional<TimeZone> zone = TimeZone::named(name);
    EXPECT_TRUE(zone) << name;
    return zone ? *zone : TimeZone::local();
}

Instant unixSeconds(double seconds) {
    return Instant(std::chrono::duration<double>(seconds));
}

// Friday 2026-03-27 10:20:15.25 in Berlin (09:20:15.25 UTC), two days before the clocks
// there go from 02:00 to 03:00.
const Instant kNow = unixSeconds(1774603215.25);

struct Wall {
    int64_t year, month, day, hour, minute, second;
};

std::optional<CivilTime> civil(std::optional<Wall> wall) {
    if (!wall) return std::nullopt;
    return CivilTime{.year = wall->year,
                     .month = wall->month,
                     .day = wall->day,
                     .hour = wall->hour,
                     .minute = wall->minute,
                     .second = wall->second};
}

std::string shown(const std::optional<CivilTime>& time) {
    if (!time) return "nothing";
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld",
                  static_cast<long long>(time->year), static_cast<long long>(time->month),
                  static_cast<long long>(time->day), static_cast<long long>(time->hour),
                  static_cast<long long>(time->minute), static_cast<long long>(time->second));
    return text;
}

// The wall-clock fields of what the text names, in the zone it was read in.
std::optional<CivilTime> wallTimeRead(const std::string& text, const TimeZone& zone,
                                      NumericDateOrder order = kMonthFirst) {
    const std::optional<Instant> moment = readNaturalDate(text, kNow, zone, order);
    if (!moment) return std::nullopt;
    return zone.civilTimeAt(*moment);
}

constexpr std::nullopt_t kNothing = std::nullopt;

TEST(NaturalDateReader, ReadsEachFormOnAFridayMorningInBerlin) {
    const TimeZone berlin = zoneNamed("Europe/Berlin");
    const struct {
        const char* text;
        std::optional<Wall> expected;
    } cases[] = {
        {"now", Wall{2026, 3, 27, 10, 20, 15}},
        {"  NoW \t", Wall{2026, 3, 27, 10, 20, 15}},
        // Day words alone keep the time of day.
        {"today", Wall{2026, 3, 27, 10, 20, 15}},
        {"tomorrow", Wall{2026, 3, 28, 10, 20, 15}},
        {"Yesterday", Wall{2026, 3, 26, 10, 20, 15}},
        {"tomorrow 6pm", Wall{2026, 3, 28, 18, 0, 0}},
        {"tomorrow at 18:30", Wall{2026, 3, 28, 18, 30, 0}},
        {"yesterday at 3:02:01 PM", Wall{2026, 3, 26, 15, 2, 1}},
        {"today at noon", Wall{2026, 3, 27, 12, 0, 0}},
        {"tomorrow noon", Wall{2026, 3, 28, 12, 0, 0}},
        {"noon", Wall{2026, 3, 27, 12, 0, 0}},
        {"midnight", Wall{2026, 3, 28, 0, 0, 0}},
        {"tomorrow midnight", Wall{2026, 3, 28, 0, 0, 0}},
        {"today at midnight", Wall{2026, 3, 27, 0, 0, 0}},
        // Weekdays: today is a Friday.
        {"friday", Wall{2026, 3, 27, 10, 20, 15}},
        {"this friday", Wall{2026, 3, 27, 10, 20, 15}},
        {"Fri 9am", Wall{2026, 3, 27, 9, 0, 0}},
        {"friday at midnight", Wall{2026, 3, 27, 0, 0, 0}},
        {"next friday", Wall{2026, 4, 3, 10, 20, 15}},
        {"last friday", Wall{2026, 3, 20, 10, 20, 15}},
        {"saturday", Wall{2026, 3, 28, 10, 20, 15}},
        {"next sat", Wall{2026, 3, 28, 10, 20, 15}},
        {"last saturday", Wall{2026, 3, 21, 10, 20, 15}},
        {"thursday 18:00", Wall{2026, 4, 2, 18, 0, 0}},
        {"last thurs", Wall{2026, 3, 26, 10, 20, 15}},
        {"Wednesday noon", Wall{2026, 4, 1, 12, 0, 0}},
        // A time alone is today.
        {"18:00", Wall{2026, 3, 27, 18, 0, 0}},
        {"6pm", Wall{2026, 3, 27, 18, 0, 0}},
        {"6:05:09 AM", Wall{2026, 3, 27, 6, 5, 9}},
        // Absolute dates; a date alone is at midnight.
        {"2012-12-24T18:00:00", Wall{2012, 12, 24, 18, 0, 0}},
        {"2012-12-24 18:00", Wall{2012, 12, 24, 18, 0, 0}},
        {"2012-12-24", Wall{2012, 12, 24, 0, 0, 0}},
        {"12/24/2012 6pm", Wall{2012, 12, 24, 18, 0, 0}},
        {"24 Dec 2012", Wall{2012, 12, 24, 0, 0, 0}},
        {"Dec 24, 2012 18:00", Wall{2012, 12, 24, 18, 0, 0}},
        {"December 24 2012 at 6:30 pm", Wall{2012, 12, 24, 18, 30, 0}},
        {"dec 24, 2012 at noon", Wall{2012, 12, 24, 12, 0, 0}},
        {"24.12.2012", Wall{2012, 12, 24, 0, 0, 0}},
        {"24.12.12 18:00", Wall{2012, 12, 24, 18, 0, 0}},
        {"12/31/9999 23:59:59", Wall{9999, 12, 31, 23, 59, 59}},
        // Offsets: seconds to hours elapse, days and weeks follow the calendar.
        {"in 90 seconds", Wall{2026, 3, 27, 10, 21, 45}},
        {"in 1 sec", Wall{2026, 3, 27, 10, 20, 16}},
        {"in 5 mins", Wall{2026, 3, 27, 10, 25, 15}},
        {"in 5min", Wall{2026, 3, 27, 10, 25, 15}},
        {"in 1.5 hours", Wall{2026, 3, 27, 11, 50, 15}},
        {"in 2 HRS", Wall{2026, 3, 27, 12, 20, 15}},
        {"in 1 day", Wall{2026, 3, 28, 10, 20, 15}},
        {"in 1.5 days", Wall{2026, 3, 28, 22, 20, 15}},
        {"in 1 week", Wall{2026, 4, 3, 10, 20, 15}},
        {"3 days ago", Wall{2026, 3, 24, 10, 20, 15}},
        {"2 hours ago", Wall{2026, 3, 27, 8, 20, 15}},
        {"1 week ago", Wall{2026, 3, 20, 10, 20, 15}},
        // The clocks go forward at 02:00 on Sunday the 29th.
        {"in 2 days", Wall{2026, 3, 29, 10, 20, 15}},
        {"in 48 hours", Wall{2026, 3, 29, 11, 20, 15}},
        {"sunday", Wall{2026, 3, 29, 10, 20, 15}},
        {"sunday 02:30", Wall{2026, 3, 29, 3, 30, 0}},
        {"sunday 2:00 am", Wall{2026, 3, 29, 3, 0, 0}},
        {"sunday 03:30", Wall{2026, 3, 29, 3, 30, 0}},
        {"3/29/2026 2:59:59", Wall{2026, 3, 29, 3, 59, 59}},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(shown(wallTimeRead(example.text, berlin)), shown(civil(example.expected)))
            << example.text;
    }
}

TEST(NaturalDateReader, RefusesTextThatNamesNoMoment) {
    const TimeZone berlin = zoneNamed("Europe/Berlin");
    const char* const cases[] = {
        "",
        "   ",
        "no date here",
        "tomorrow banana",
        "banana tomorrow",
        "now please",
        "12/24/2012 6pm banana",
        "tomorrow tomorrow",
        "noon noon",
        "at noon",
        // Fields that name no real day or time.
        "13/45/2012",
        "2/30/2021",
        "25:00",
        "yesterday 13pm",
        "friday 25:00",
        "2012-12-24T24:00",
        "12.24.2012",  // dots are day first in every locale
        "24.12",       // dots need the year
        // A day word takes a time, not another date.
        "tomorrow 12/24/2012",
        "today 2012",
        "tomorrow at",
        "next",
        "next 6pm",
        "last week",
        // Offsets.
        "in",
        "in 5",
        "in five minutes",
        "in -5 minutes",
        "in 1.5.2 hours",
        "in 1. hours",
        "in .5 hours",
        "in 5 fortnights",
        "5 minutes",
        "ago",
        "in 5 minutes ago",
        "in 1234567890 seconds",  // ten digits
        "in 200000 weeks",        // more days than the calendar counts in one step
        // ISO zones.
        "2012-12-24T18:00:00+24:00",
        "2012-12-24T18:00:00+0160",
        "2012-12-24T18:00:00+1",
        "2012-12-24T18:00:00.",
        "2012-12-24T18:00:00.1234567890Z",
        "2012-12-24T18:00:00Zjunk",
        "2012-12-24T18:00:00 +01:00",
        "18:00Z",
        // Bytes no date contains.
        "tomorrow\xff",
        "\xc3\xa9t\xc3\xa9",
    };
    for (const char* text : cases) {
        EXPECT_EQ(shown(wallTimeRead(text, berlin)), "nothing") << '"' << text << '"';
    }
    const std::string withNul("now\0", 4);
    EXPECT_FALSE(readNaturalDate(withNul, kNow, berlin, kMonthFirst));
}

TEST(NaturalDateReader, NumericDatesFollowTheOrderExceptWithDots) {
    const TimeZone berlin = zoneNamed("Europe/Berlin");
    const struct {
        const char* text;
        std::optional<Wall> monthFirst;
        std::optional<Wall> dayFirst;
    } cases[] = {
        {"03/04/2012", Wall{2012, 3, 4, 0, 0, 0}, Wall{2012, 4, 3, 0, 0, 0}},
        {"3-4-2012", Wall{2012, 3, 4, 0, 0, 0}, Wall{2012, 4, 3, 0, 0, 0}},
        {"24/12/2012 18:00", kNothing, Wall{2012, 12, 24, 18, 0, 0}},
        {"12/24/2012 6pm", Wall{2012, 12, 24, 18, 0, 0}, kNothing},
        {"fri, 24/12/2021", kNothing, Wall{2021, 12, 24, 0, 0, 0}},
        {"24/12", kNothing, Wall{2026, 12, 24, 0, 0, 0}},
        {"31/4/2012", kNothing, kNothing},
        {"24.12.2012", Wall{2012, 12, 24, 0, 0, 0}, Wall{2012, 12, 24, 0, 0, 0}},
        {"1.2.2012 at 6pm", Wall{2012, 2, 1, 18, 0, 0}, Wall{2012, 2, 1, 18, 0, 0}},
        {"2012/12/24", Wall{2012, 12, 24, 0, 0, 0}, Wall{2012, 12, 24, 0, 0, 0}},
        {"2012-12-24", Wall{2012, 12, 24, 0, 0, 0}, Wall{2012, 12, 24, 0, 0, 0}},
        {"in 1.5 hours", Wall{2026, 3, 27, 11, 50, 15}, Wall{2026, 3, 27, 11, 50, 15}},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(shown(wallTimeRead(example.text, berlin, kMonthFirst)),
                  shown(civil(example.monthFirst)))
            << example.text << " month first";
        EXPECT_EQ(shown(wallTimeRead(example.text, berlin, kDayFirst)),
                  shown(civil(example.dayFirst)))
            << example.text << " day first";
    }
}

TEST(NaturalDateReader, ReadsWallTimesInTheGivenZone) {
    const struct {
        const char* zone;
        const char* text;
        std::optional<Wall> expected;
    } cases[] = {
        // 05:20:15 on the Friday in New York, already on summer time.
        {"America/New_York", "now", Wall{2026, 3, 27, 5, 20, 15}},
        {"America/New_York", "tomorrow 6pm", Wall{2026, 3, 28, 18, 0, 0}},
        {"America/New_York", "midnight", Wall{2026, 3, 28, 0, 0, 0}},
        {"America/New_York", "in 2 days", Wall{2026, 3, 29, 5, 20, 15}},
        // 18:20:15 in Tokyo.
        {"Asia/Tokyo", "tomorrow", Wall{2026, 3, 28, 18, 20, 15}},
        {"Asia/Tokyo", "next monday 9am", Wall{2026, 3, 30, 9, 0, 0}},
        // 22:20:15 in Auckland, where the clocks go back on Sunday April 5.
        {"Pacific/Auckland", "today", Wall{2026, 3, 27, 22, 20, 15}},
        {"Pacific/Auckland", "in 9 days", Wall{2026, 4, 5, 22, 20, 15}},
        {"Pacific/Auckland", "in 216 hours", Wall{2026, 4, 5, 21, 20, 15}},
        {"UTC", "yesterday noon", Wall{2026, 3, 26, 12, 0, 0}},
        {"UTC", "in 1 week", Wall{2026, 4, 3, 9, 20, 15}},
    };
    for (const auto& example : cases) {
        const TimeZone zone = zoneNamed(example.zone);
        EXPECT_EQ(shown(wallTimeRead(example.text, zone)), shown(civil(example.expected)))
            << example.zone << ": " << example.text;
    }
}

TEST(NaturalDateReader, NamesExactMoments) {
    const struct {
        const char* zone;
        const char* text;
        double unixSeconds;
    } cases[] = {
        // A zone in the text decides, whatever zone the text is read in.
        {"Europe/Berlin", "2012-12-24T18:00:00Z", 1356372000},
        {"America/New_York", "2012-12-24T18:00:00z", 1356372000},
        {"America/New_York", "2012-12-24T18:00:00+01:00", 1356368400},
        {"Asia/Tokyo", "2012-12-24T18:00:00+0100", 1356368400},
        {"UTC", "2012-12-24T18:00:00-05", 1356390000},
        {"UTC", "2012-12-24 18:00Z", 1356372000},
        {"UTC", "2012-12-24T18:00:00.5Z", 1356372000.5},
        {"Europe/Berlin", "2012-12-24t18:00:00,25-05:30", 1356391800.25},
        // Without one, the wall time is the reading zone's.
        {"Europe/Berlin", "2012-12-24 18:00", 1356368400},
        {"America/New_York", "2012-12-24 18:00", 1356390000},
        {"America/New_York", "2012-12-24T18:00:00.75", 1356390000.75},
        {"Europe/Berlin", "1/1/1970 01:00", 0},
        // A skipped wall time is read with the offset before the change (02:30 is 03:30
        // summer time); a repeated one is its first occurrence (still summer time).
        {"Europe/Berlin", "3/29/2026 2:30", 1774747800},
        {"Pacific/Auckland", "4/5/2026 2:30", 1775309400},
        // Relative forms keep the fraction of now's second.
        {"Europe/Berlin", "now", 1774603215.25},
        {"Europe/Berlin", "tomorrow", 1774603215.25 + 86400},
        {"Europe/Berlin", "sunday", 1774603215.25 + 2 * 86400 - 3600},
        {"Europe/Berlin", "in 2 days", 1774603215.25 + 2 * 86400 - 3600},
        {"Europe/Berlin", "in 0.5 weeks", 1774603215.25 + 3.5 * 86400 - 3600},
        {"Europe/Berlin", "in 1.5 hours", 1774603215.25 + 5400},
        {"Europe/Berlin", "90 secs ago", 1774603215.25 - 90},
        // Far years stay exact: no 32-bit time anywhere.
        {"UTC", "12/31/9999 22:59:59", 253402297199},
        {"UTC", "1/1/1000", -30610224000},
    };
    for (const auto& example : cases) {
        const TimeZone zone = zoneNamed(example.zone);
        const std::optional<Instant> moment =
            readNaturalDate(example.text, kNow, zone, kMonthFirst);
        ASSERT_TRUE(moment) << example.zone << ": " << example.text;
        EXPECT_NEAR(moment->time_since_epoch().count(), example.unixSeconds, 1e-4)
            << example.zone << ": " << example.text;
    }
}

TEST(NaturalDateReader, SurvivesArbitraryBytes) {
    const TimeZone berlin = zoneNamed("Europe/Berlin");
    // Valid texts with bytes changed reach deeper than noise alone.
    const std::string seeds[] = {
        "tomorrow at 6:30 pm", "in 1.5 hours",     "2012-12-24T18:00:00.5+01:00",
        "next friday noon",    "24.12.2012 18:00", "Dec 24, 2012 at 6pm",
        "3 weeks ago",         "24/12/2012"};
    const std::string alphabet = "0123456789:/.-+,TZ apmnoidxyw\xc2\xa0\xff";
    std::mt19937 random(20260327);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        if (round % 2 == 0) {
            text = seeds[random() % std::size(seeds)];
            for (int edit = 0, edits = 1 + int(random() % 4); edit < edits; ++edit) {
                const size_t at = random() % (text.size() + 1);
                const char byte =
                    round % 4 == 0 ? char(random() % 256) : alphabet[random() % alphabet.size()];
                if (random() % 2 == 0 && at < text.size()) {
                    text[at] = byte;
                } else {
                    text.insert(at, 1, byte);
                }
            }
        } else {
            const size_t length = random() % 40;
            for (size_t i = 0; i < length; ++i)
                text.push_back(char(random() % 256));
        }
        for (NumericDateOrder order : {kMonthFirst, kDayFirst}) {
            const std::optional<Instant> moment = readNaturalDate(text, kNow, berlin, order);
            if (moment) {
                EXPECT_TRUE(std::isfinite(moment->time_since_epoch().count())) << text;
            }
        }
    }
}

TEST(NumericDateOrder, FollowsTheLocalesShortDateFormat) {
    const struct {
        const char* locale;
        NumericDateOrder expected;
    } cases[] = {
        {"en_US.UTF-8", kMonthFirst},
        {"en_US", kMonthFirst},
        {"de_DE.UTF-8", kDayFirst},
        {"en_GB.UTF-8", kDayFirst},
        {"fr_FR.UTF-8@euro", kDayFirst},
        {"nb_NO.UTF-8", kDayFirst},
        {"de_DE@euro", kDayFirst},
        {"ja_JP.UTF-8", kMonthFirst},  // year, month, day
        {"C", kMonthFirst},
        {"POSIX", kMonthFirst},
        {"C.UTF-8", kMonthFirst},
        {"", kMonthFirst},
        {"xx_YY.UTF-8", kMonthFirst},
        {"\xff\xfe", kMonthFirst},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(numericDateOrderOf(example.locale), example.expected) << example.locale;
    }
}

TEST(NumericDateOrder, TakesTheUsersLocaleFromTheEnvironmentInOrder) {
    const struct {
        const char* row;
        const char* all;
        const char* time;
        const char* lang;
        NumericDateOrder expected;
    } cases[] = {
        {"LC_ALL first", "de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", kDayFirst},
        {"LC_ALL first, month first", "en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", kMonthFirst},
        {"empty LC_ALL is unset", "", "en_GB.UTF-8", "en_US.UTF-8", kDayFirst},
        {"then LC_TIME", nullptr, "fr_FR.UTF-8", "en_US.UTF-8", kDayFirst},
        {"then LANG", nullptr, nullptr, "de_DE.UTF-8", kDayFirst},
        {"none set", nullptr, nullptr, nullptr, kMonthFirst},
    };
    for (const auto& example : cases) {
        quorvik::testing::ScopedEnvironment environment;
        environment.set("LC_ALL", example.all);
        environment.set("LC_TIME", example.time);
        environment.set("LANG", example.lang);
        EXPECT_EQ(userNumericDateOrder(), example.expected) << example.row;
    }
}

}  // namespace
}  // namespace quorvik::commands
