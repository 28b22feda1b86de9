// Moments written as wall-clock fields in a named zone, for tests of timers and dates.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

#include <gtest/gtest.h>

#include "core/time/zoned_calendar.h"

namespace quorvik::testing {

inline core::TimeZone zoneNamed(std::string_view identifier) {
    const auto zone = core::TimeZone::named(identifier);
    if (!zone) ADD_FAILURE() << "no time zone " << identifier;
    return zone ? *zone : *core::TimeZone::named("UTC");
}

inline core::CivilTime civil(int64_t year, int64_t month, int64_t day, int64_t hour = 0,
                             int64_t minute = 0, int64_t second = 0) {
    return {
        .year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = second};
}

}  // namespace quorvik::testing

namespace quorvik::core {

inline std::ostream& operator<<(std::ostream& out, const CivilTime& t) {
    return out << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << t.minute
               << ':' << t.second;
}

}  // namespace quorvik::core
