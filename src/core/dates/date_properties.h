// Setting one property of a date, as `set day of d to 31` does.
//
// A date never holds an impossible combination of fields: the new value replaces the old
// one and the result is counted on from there, the way the language has always done it
// ("you can change a property in a calendrically impossible way, and [it] will compensate",
// M. Neuburg, AppleScript: The Definitive Guide, 2nd ed., ch. 13 "Date"):
//   - May 31, set month to June      -> July 1       (June 31 is June 30 + 1 day)
//   - January 31, 2007, month to 2   -> March 3, 2007 (February 31 = February 28 + 3 days)
//   - August 10, 2005 10:00 PM, hours to 122 -> August 15, 2005 2:00 AM
//   - February 29, 2008, year to 2007 -> March 1, 2007
//   - day 0 is the last day of the previous month, day 32 runs into the next one
// Scripts that build a date field by field therefore set the day to 1 first (MacScripter,
// N. Garvey, "Date portability in source code": "forestall possible month overflow").
//
// Every other field keeps its value: setting the month keeps the day number and the time,
// setting the day keeps the month and the time, setting hours keeps minutes and seconds.
// Values outside the usual range are counted on the same way (month 13 is January of the
// next year, month 0 December of the previous one; hours -1 is 11 PM the day before).
//
// The year can be set only to 0 through 32767, the range the language accepts for it
// (MacScripter, N. Garvey, "Date objects with far-future or BC date values"); dates beyond
// come from arithmetic. Any result out of the date range is an error.
#pragma once

#include <cstdint>

#include "core/base/result.h"
#include "core/dates/script_date.h"

namespace quorvik::core::dates {

inline constexpr int64_t kMinSettableYear = 0;
inline constexpr int64_t kMaxSettableYear = 32767;

Result<ScriptDate> withYear(ScriptDate date, int64_t year);
Result<ScriptDate> withMonth(ScriptDate date, int64_t month);
Result<ScriptDate> withDay(ScriptDate date, int64_t day);
Result<ScriptDate> withHours(ScriptDate date, int64_t hours);
Result<ScriptDate> withMinutes(ScriptDate date, int64_t minutes);
Result<ScriptDate> withSeconds(ScriptDate date, int64_t seconds);
// The `time` property: seconds since midnight of the same day.
Result<ScriptDate> withTime(ScriptDate date, int64_t secondsSinceMidnight);

}  // namespace quorvik::core::dates
