// Dates as people type them ("tomorrow 6pm", "next friday", "in 2 hours", "24.12.2012",
// "2012-12-24T18:00:00+01:00"), read into one moment for the commands that count the time
// until a date.
//
// Accepted, in any letter case, with blanks around the text ignored:
//   now | noon | midnight
//   in N unit | N unit ago           unit: second(s) sec(s) minute(s) min(s) hour(s) hr(s)
//                                           day(s) week(s); N whole or decimal ("1.5")
//   day [[at] time]                  day: today | tomorrow | yesterday
//                                         | [next | last | this] weekday
//   the date literals of core/dates/date_parsing.h, where numeric dates with "/" or "-"
//   follow the given order, "24.12.2012" is always day first, and an ISO 8601 date and
//   time may carry a fraction of a second and a zone ("Z", "+01:00", "+0100", "-05")
// where time is a literal's time, "noon" or "midnight".
//
// A day word or weekday alone keeps the current time of day; "midnight" alone is the start
// of tomorrow. Days and weeks count on the calendar (the same time of day across a
// daylight-saving change), seconds to hours count elapsed time. Wall times are read in the
// given zone, so a skipped or repeated hour is read as core::TimeZone::momentOf reads it.
#pragma once

#include <optional>
#include <string_view>

#include "core/time/zoned_calendar.h"

namespace quorvik::commands {

// The order of day and month in a numeric date such as 03/04/2012.
enum class NumericDateOrder { monthFirst, dayFirst };

// The order a locale writes numeric dates in, from its short date format ("en_US"
// monthFirst; "de_DE", "en_GB", "fr_FR" dayFirst). Takes a POSIX locale name such as
// "de_DE.UTF-8"; monthFirst for "C", "POSIX", an empty name and a locale nobody knows.
NumericDateOrder numericDateOrderOf(std::string_view localeName);

// The order of the user's locale: LC_ALL, else LC_TIME, else LANG (the first one set and
// not empty).
NumericDateOrder userNumericDateOrder();

// The moment a text names, read against `now` in `zone`; nothing when it names none.
std::optional<core::Instant> readNaturalDate(std::string_view text, core::Instant now,
                                             const core::TimeZone& zone, NumericDateOrder order);

}  // namespace quorvik::commands
