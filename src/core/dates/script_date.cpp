#include "core/dates/script_date.h"

#include <limits>

#include "core/dates/civil_calendar.h"

namespace quorvik::core::dates {

bool isInRange(ScriptDate date) {
    return date.secondsSince1904 >= -kMaxSecondsFrom1904 &&
           date.secondsSince1904 <= kMaxSecondsFrom1904;
}

Result<ScriptDate> checkedDate(int64_t secondsSince1904) {
    const ScriptDate date{secondsSince1904};
    if (!isInRange(date)) return fail("The date is out of range.");
    return date;
}

DateFields fieldsOf(ScriptDate date) {
    const int64_t days = floorDiv(date.secondsSince1904, kSecondsPerDay);
    const int secondsIntoDay = static_cast<int>(floorMod(date.secondsSince1904, kSecondsPerDay));
    const CivilDay civil = civilDay(days);
    return DateFields{
        .year = civil.year,
        .month = civil.month,
        .day = civil.day,
        .hours = secondsIntoDay / 3600,
        .minutes = secondsIntoDay / 60 % 60,
        .seconds = secondsIntoDay % 60,
        .weekday = weekdayOf(days),
    };
}

std::optional<ScriptDate> dateFromFields(int64_t year, int month, int day, int64_t secondsIntoDay) {
    // A year this far out cannot be in range; the bound keeps the day arithmetic small.
    constexpr int64_t kYearBound = kMaxSecondsFrom1904 / kSecondsPerDay / 365 + 1904 + 1;
    if (year < -kYearBound || year > kYearBound) return std::nullopt;
    if (day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    if (secondsIntoDay < 0 || secondsIntoDay >= kSecondsPerDay) return std::nullopt;
    const ScriptDate date{daysSince1904(year, month, day) * kSecondsPerDay + secondsIntoDay};
    if (!isInRange(date)) return std::nullopt;
    return date;
}

Result<ScriptDate> addSeconds(ScriptDate date, int64_t seconds) {
    int64_t sum = 0;
    if (__builtin_add_overflow(date.secondsSince1904, seconds, &sum))
        return fail("The date is out of range.");
    return checkedDate(sum);
}

int64_t secondsBetween(ScriptDate a, ScriptDate b) {
    int64_t difference = 0;
    if (!__builtin_sub_overflow(a.secondsSince1904, b.secondsSince1904, &difference))
        return difference;
    return a.secondsSince1904 < b.secondsSince1904 ? std::numeric_limits<int64_t>::min()
                                                   : std::numeric_limits<int64_t>::max();
}

}  // namespace quorvik::core::dates
