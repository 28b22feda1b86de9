// The one place a date meets the system clock and the local time zone.
#include <algorithm>

#include <time.h>

#include "core/dates/civil_calendar.h"
#include "core/dates/script_date.h"

namespace quorvik::core::dates {

ScriptDate localDateAt(std::time_t instant) {
    int64_t seconds = 0;
    struct tm local {};
    if (localtime_r(&instant, &local) != nullptr) {
        // A leap second (tm_sec 60) stays in its minute: dates have no 61st second.
        const int64_t days =
            daysSince1904(int64_t{local.tm_year} + 1900, local.tm_mon + 1, local.tm_mday);
        seconds = days * kSecondsPerDay + local.tm_hour * kSecondsPerHour +
                  local.tm_min * kSecondsPerMinute + std::min(local.tm_sec, 59);
    } else {
        // The C library cannot show this instant locally (its year overflows an int): take
        // it as UTC.
        seconds = std::clamp<int64_t>(instant, -2 * kMaxSecondsFrom1904, 2 * kMaxSecondsFrom1904) +
                  kUnixEpochSince1904;
    }
    // Instants hundreds of millions of years away end at the nearest end of the date range.
    return ScriptDate{std::clamp(seconds, -kMaxSecondsFrom1904, kMaxSecondsFrom1904)};
}

ScriptDate currentDate() {
    return localDateAt(std::time(nullptr));
}

}  // namespace quorvik::core::dates
