// The proleptic Gregorian calendar as plain integer arithmetic: day numbers counted from
// 1904-01-01 (the epoch of script dates), leap years and month lengths. Exact for every year
// a script date can reach, and independent of the machine's time zone and C library.
//
// The day-number conversions follow H. Hinnant's days_from_civil / civil_from_days: the
// year is shifted to start in March so the leap day comes last, and 400-year eras (146097
// days each) make negative years work with the same formulas.
#pragma once

#include <cstdint>

namespace quorvik::core::dates {

struct CivilDay {
    int64_t year = 1904;  // astronomical numbering: 0 is 1 BC, -1 is 2 BC
    int month = 1;        // 1-12
    int day = 1;          // 1-31

    bool operator==(const CivilDay&) const = default;
};

// Floor division and its remainder, which stay correct for negative numerators (C++ `/`
// truncates towards zero).
constexpr int64_t floorDiv(int64_t numerator, int64_t denominator) {
    const int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && ((numerator < 0) != (denominator < 0))) ? quotient - 1
                                                                                    : quotient;
}

constexpr int64_t floorMod(int64_t numerator, int64_t denominator) {
    const int64_t remainder = numerator % denominator;
    return (remainder != 0 && ((remainder < 0) != (denominator < 0))) ? remainder + denominator
                                                                      : remainder;
}

constexpr bool isLeapYear(int64_t year) {
    return floorMod(year, 4) == 0 && (floorMod(year, 100) != 0 || floorMod(year, 400) == 0);
}

// Days in the month; 0 for a month outside 1-12.
constexpr int daysInMonth(int64_t year, int month) {
    constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kLengths[month - 1];
}

// Days from 1970-01-01 (the algorithm's own origin) to 1904-01-01.
inline constexpr int64_t kDays1970To1904 = -24107;

// Day number of a calendar day, 0 being 1904-01-01. Expects month 1-12 and day 1-31; a day
// beyond the month's end counts on into the next month.
constexpr int64_t daysSince1904(int64_t year, int month, int day) {
    const int64_t marchYear = month <= 2 ? year - 1 : year;
    const int64_t era = floorDiv(marchYear, 400);
    const int64_t yearOfEra = marchYear - era * 400;  // [0, 399]
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const int64_t daysSince1970 = era * 146097 + dayOfEra - 719468;
    return daysSince1970 - kDays1970To1904;
}

// The calendar day of a day number, 0 being 1904-01-01.
constexpr CivilDay civilDay(int64_t daysFrom1904) {
    const int64_t shifted = daysFrom1904 + kDays1970To1904 + 719468;  // from 0000-03-01
    const int64_t era = floorDiv(shifted, 146097);
    const int64_t dayOfEra = shifted - era * 146097;  // [0, 146096]
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;  // [0, 11]
    const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month =
        static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return CivilDay{year, month, day};
}

// Weekday of a day number as scripts number weekdays: 1 is Sunday, 7 is Saturday.
// 1904-01-01 was a Friday (6).
constexpr int weekdayOf(int64_t daysFrom1904) {
    return static_cast<int>(floorMod(daysFrom1904 + 5, 7)) + 1;
}

}  // namespace quorvik::core::dates
