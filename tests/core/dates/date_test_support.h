// Helpers for the date tests: dates written as calendar fields, and dates printed as text
// in failure messages.
#pragma once

#include <cstdint>
#include <ostream>

#include <gtest/gtest.h>

#include "core/dates/civil_calendar.h"
#include "core/dates/date_text.h"
#include "core/dates/script_date.h"

namespace quorvik::core::dates {

// GoogleTest prints a date with this: its count and its text.
inline void PrintTo(const ScriptDate& date, std::ostream* out) {
    *out << date.secondsSince1904 << " (" << dateText(date) << ")";
}

inline void PrintTo(const CivilDay& day, std::ostream* out) {
    *out << day.year << "-" << day.month << "-" << day.day;
}

// The date of exact calendar fields; a test that names an impossible one fails.
inline ScriptDate dateAt(int64_t year, int month, int day, int hours = 0, int minutes = 0,
                         int seconds = 0) {
    const std::optional<ScriptDate> date =
        dateFromFields(year, month, day, hours * 3600 + minutes * 60 + seconds);
    EXPECT_TRUE(date.has_value()) << "no such date: " << year << "-" << month << "-" << day << " "
                                  << hours << ":" << minutes << ":" << seconds;
    return date.value_or(ScriptDate{});
}

}  // namespace quorvik::core::dates
