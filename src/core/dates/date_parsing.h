// Date literals: the text of `date "..."` and of `"..." as date`, in US English.
//
// Accepted, with any letter case and white space between the pieces:
//   [weekday[,]] date [[,] [at] time]          or         time
// where date is one of
//   November 13, 2007    Nov 13 2007    Sept. 27, 1993    13 November 2007    May 31
//   11/13/2007    11/13/07    2/25    2007-11-13    2007/11/13
// and time is one of
//   3:02 AM    3:02:00 PM    3PM    15:02    15:02:00    (also after "2007-11-13T")
// This covers the date's own text forms (date_text.h), so text -> date -> text round-trips.
//
// Missing parts come from a reference date: the year of a date written without one, the
// day of a time written alone. A date written alone is at midnight, unless the text is
// read against another date (`date "1/24" of d`), which lends its time of day as well.
//
// A weekday in the text is only checked to be a weekday's name; the day is the one the
// month, day and year name. The fields must name a real day and time: "13/45/2020",
// "2/30/2021" and "25:00" are no dates. Four-digit years run from 1000 to 9999, the years
// date literals have always accepted; a two-digit year is placed by expandTwoDigitYear.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/dates/script_date.h"

namespace quorvik::core::dates {

inline constexpr int64_t kMinLiteralYear = 1000;
inline constexpr int64_t kMaxLiteralYear = 9999;

// `date "..."`: the date the text names; a time alone is on the day of `now`, a date
// alone at midnight, a year left out is the year of `now`. Nothing for text that is no
// date.
std::optional<ScriptDate> parseDate(std::string_view text, ScriptDate now);

// `date "..." of base` (also `relative to`, `in`): like parseDate, but a date written
// alone keeps the time of day of `base`.
std::optional<ScriptDate> parseDateRelativeTo(std::string_view text, ScriptDate base);

// The century of a two-digit year: that of the reference year, except near a century's
// turn: in the first decade of a century (years 00-10) the years 90-99 belong to the
// previous century, and in its last (90-99) the years 00-10 to the next. This is the rule
// the language guide gives ("Two-digit dates at century boundaries"); its date class
// example, written in 2007, reads "7/16/70" as July 16, 2070.
int64_t expandTwoDigitYear(int twoDigitYear, int64_t referenceYear);

}  // namespace quorvik::core::dates
