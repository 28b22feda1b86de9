// Wall-clock time in a time zone: the calendar fields of a moment, the moment of calendar
// fields, and calendar arithmetic (a day later is the same time of day, even across a
// daylight-saving change). Timers and date commands compute with it; each takes its zone
// as a parameter so that any moment in any zone can be tested.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvik::core {

// A moment: seconds since 1970-01-01 00:00:00 UTC as a real, so that years far from now
// (a date pattern may name any year) neither overflow nor wrap.
using Instant = std::chrono::time_point<std::chrono::system_clock, std::chrono::duration<double>>;

// Now, from the wall clock.
Instant wallClockNow();

// Seconds from `from` to `to` (negative when `to` is earlier).
inline double secondsBetween(Instant from, Instant to) {
    return (to - from).count();
}

// Calendar fields of the Gregorian calendar as a wall clock shows them.
struct CivilTime {
    int64_t year = 1970;
    int64_t month = 1;  // 1 = January
    int64_t day = 1;
    int64_t hour = 0;
    int64_t minute = 0;
    int64_t second = 0;
    int weekday = 5;  // 1 = Sunday ... 7 = Saturday; read only, ignored by momentOf

    bool operator==(const CivilTime& other) const {
        return year == other.year && month == other.month && day == other.day &&
               hour == other.hour && minute == other.minute && second == other.second;
    }
};

enum class CalendarUnit { second, minute, hour, day, month, year };

class TimeZone {
  public:
    // The zone the system is set to now (TZ, else /etc/localtime); UTC when none is found.
    static TimeZone local();
    // An IANA zone ("Europe/Berlin", "UTC"); none for a name the zone database lacks.
    static std::optional<TimeZone> named(std::string_view identifier);

    TimeZone(const TimeZone& other);
    TimeZone& operator=(const TimeZone& other);
    TimeZone(TimeZone&&) noexcept;
    TimeZone& operator=(TimeZone&&) noexcept;
    ~TimeZone();

    std::string identifier() const;

    // The wall-clock fields at a moment (the fraction of the second dropped).
    CivilTime civilTimeAt(Instant moment) const;

    // The moment the fields name. Fields out of range count on into the next unit (day 31
    // of a 30-day month is the 1st of the next month, minute 75 is 1:15 past the hour). A
    // wall time that a daylight-saving change skips is read with the offset before the
    // change (02:30 becomes 03:30); one that happens twice is its first occurrence.
    Instant momentOf(const CivilTime& fields) const;

    // The moment `amount` units later (earlier when negative) on the wall clock: a day or
    // more keeps the time of day; a month later than January 31 is the last day of
    // February.
    Instant adding(Instant moment, CalendarUnit unit, int64_t amount) const;

  private:
    struct Zone;
    explicit TimeZone(std::unique_ptr<Zone> zone);
    std::unique_ptr<Zone> zone_;
};

}  // namespace quorvik::core
