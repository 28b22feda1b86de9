// The script language's date: a local date and time without a time zone, to the second.
//
// A date is a count of seconds since 1904-01-01 00:00:00 local time, the same integer that
// an 'ldt ' descriptor carries, so dates cross the event boundary unchanged. Calendar
// fields are computed from it with proleptic Gregorian arithmetic (civil_calendar.h), never
// through the C library, so results do not depend on the machine's time zone; only
// currentDate() reads the clock and the local zone.
//
// Dates reach 2^53 seconds either side of 1904 (about 285 million years): the language's
// original implementation keeps the count in a 64-bit real, which resolves every second only
// that far, and scripts reach such dates by arithmetic. Operations that would leave the range
// fail with an Error instead of wrapping.
#pragma once

#include <compare>
#include <cstdint>
#include <ctime>
#include <optional>

#include "core/base/result.h"

namespace quorvik::core::dates {

struct ScriptDate {
    int64_t secondsSince1904 = 0;

    auto operator<=>(const ScriptDate&) const = default;
};

// The global constants scripts multiply by in date arithmetic (`d + 2 * days`).
inline constexpr int64_t kSecondsPerMinute = 60;
inline constexpr int64_t kSecondsPerHour = 3600;
inline constexpr int64_t kSecondsPerDay = 86400;
inline constexpr int64_t kSecondsPerWeek = 604800;

// The largest distance from 1904 a date may have, in either direction.
inline constexpr int64_t kMaxSecondsFrom1904 = int64_t{1} << 53;

// Seconds from 1904-01-01 to 1970-01-01, the Unix epoch (66 years, 17 of them leap).
inline constexpr int64_t kUnixEpochSince1904 = 2082844800;

// A date taken apart into calendar fields, as the date's properties show them.
struct DateFields {
    int64_t year = 1904;  // astronomical numbering: 0 is 1 BC
    int month = 1;        // 1 = January
    int day = 1;
    int hours = 0;    // 0-23
    int minutes = 0;  // 0-59
    int seconds = 0;  // 0-59
    int weekday = 6;  // 1 = Sunday; 1904-01-01 was a Friday

    // The `time` property: seconds since midnight.
    int secondsSinceMidnight() const { return hours * 3600 + minutes * 60 + seconds; }

    bool operator==(const DateFields&) const = default;
};

bool isInRange(ScriptDate date);

// The date `seconds` after 1904, or an error when that lies out of range.
Result<ScriptDate> checkedDate(int64_t secondsSince1904);

// Fields of any date, also one out of range (as an 'ldt ' descriptor may carry).
DateFields fieldsOf(ScriptDate date);

// The date of exact calendar fields: month 1-12, a day that exists in that month, and
// 0 <= secondsIntoDay < 86400. Nothing for anything else or a date out of range.
std::optional<ScriptDate> dateFromFields(int64_t year, int month, int day, int64_t secondsIntoDay);

// `date + seconds` and `date - seconds`: an error when the result leaves the range.
Result<ScriptDate> addSeconds(ScriptDate date, int64_t seconds);

// `a - b` in seconds. Exact for dates in range; saturates at the int64 limits otherwise.
int64_t secondsBetween(ScriptDate a, ScriptDate b);

// `current date`: now, in the local time zone, whole seconds.
ScriptDate currentDate();

// The local date and time of an instant (seconds since the Unix epoch), as the local time
// zone (TZ) shows it; an instant beyond the date range gives the range's nearest end.
// currentDate() is localDateAt(time(nullptr)).
ScriptDate localDateAt(std::time_t instant);

}  // namespace quorvik::core::dates
