#include "core/time/zoned_calendar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace quorvik::core {

struct TimeZone::Zone {
    std::unique_ptr<icu::TimeZone> zone;
};

namespace {

constexpr double kMillisecondsPerSecond = 1000.0;

// Limits that keep every sum of fields inside the calendar's range (about 5.8 million
// years either way), so that reading absurd fields normalises instead of failing.
constexpr int64_t kYearLimit = 1'000'000;
constexpr int64_t kMonthLimit = 1'000'000;
constexpr int64_t kDayLimit = 100'000'000;
constexpr int64_t kInt32Limit = std::numeric_limits<int32_t>::max();

int32_t clamped(int64_t value, int64_t limit) {
    return int32_t(std::clamp(value, -limit, limit));
}

UDate udateOf(Instant moment) {
    const double seconds = moment.time_since_epoch().count();
    return std::isnan(seconds) ? 0.0 : seconds * kMillisecondsPerSecond;
}

Instant instantOf(UDate milliseconds) {
    return Instant(std::chrono::duration<double>(milliseconds / kMillisecondsPerSecond));
}

// A proleptic Gregorian calendar (no Julian dates before 1582) in the zone, lenient so
// that fields out of range count on.
std::unique_ptr<icu::GregorianCalendar> calendarIn(const icu::TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone, icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) return nullptr;
    calendar->setGregorianChange(-std::numeric_limits<double>::max(), status);
    calendar->setLenient(true);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_LAST);
    return calendar;
}

UCalendarDateFields fieldOf(CalendarUnit unit) {
    switch (unit) {
        case CalendarUnit::second:
            return UCAL_SECOND;
        case CalendarUnit::minute:
            return UCAL_MINUTE;
        case CalendarUnit::hour:
            return UCAL_HOUR_OF_DAY;
        case CalendarUnit::day:
            return UCAL_DATE;
        case CalendarUnit::month:
            return UCAL_MONTH;
        case CalendarUnit::year:
            return UCAL_YEAR;
    }
    return UCAL_SECOND;
}

// The calendar's year field counts within an era; astronomical years count through 0.
int64_t astronomicalYear(const icu::Calendar& calendar, UErrorCode& status) {
    const int32_t year = calendar.get(UCAL_YEAR, status);
    return calendar.get(UCAL_ERA, status) == icu::GregorianCalendar::BC ? 1 - int64_t{year} : year;
}

}  // namespace

Instant wallClockNow() {
    return std::chrono::time_point_cast<Instant::duration>(std::chrono::system_clock::now());
}

TimeZone::TimeZone(std::unique_ptr<Zone> zone) : zone_(std::move(zone)) {}
TimeZone::TimeZone(const TimeZone& other)
    : zone_(std::make_unique<Zone>(
          Zone{std::unique_ptr<icu::TimeZone>(other.zone_->zone->clone())})) {}
TimeZone& TimeZone::operator=(const TimeZone& other) {
    if (this != &other) *this = TimeZone(other);
    return *this;
}
TimeZone::TimeZone(TimeZone&&) noexcept = default;
TimeZone& TimeZone::operator=(TimeZone&&) noexcept = default;
TimeZone::~TimeZone() = default;

TimeZone TimeZone::local() {
    // Detected afresh each time, so a zone the user changes while the program runs counts.
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    if (!zone || *zone == icu::TimeZone::getUnknown()) {
        zone.reset(icu::TimeZone::getGMT()->clone());
    }
    return TimeZone(std::make_unique<Zone>(Zone{std::move(zone)}));
}

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
    const icu::UnicodeString name = icu::UnicodeString::fromUTF8(
        icu::StringPiece(identifier.data(), int32_t(identifier.size())));
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(name));
    if (!zone || *zone == icu::TimeZone::getUnknown()) return std::nullopt;
    return TimeZone(std::make_unique<Zone>(Zone{std::move(zone)}));
}

std::string TimeZone::identifier() const {
    icu::UnicodeString id;
    zone_->zone->getID(id);
    std::string text;
    id.toUTF8String(text);
    return text;
}

CivilTime TimeZone::civilTimeAt(Instant moment) const {
    const auto calendar = calendarIn(*zone_->zone);
    if (!calendar) return {};
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(std::floor(udateOf(moment) / kMillisecondsPerSecond) * kMillisecondsPerSecond,
                      status);
    CivilTime fields;
    fields.year = astronomicalYear(*calendar, status);
    fields.month = calendar->get(UCAL_MONTH, status) + 1;
    fields.day = calendar->get(UCAL_DATE, status);
    fields.hour = calendar->get(UCAL_HOUR_OF_DAY, status);
    fields.minute = calendar->get(UCAL_MINUTE, status);
    fields.second = calendar->get(UCAL_SECOND, status);
    fields.weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
    return U_FAILURE(status) ? CivilTime{} : fields;
}

Instant TimeZone::momentOf(const CivilTime& fields) const {
    const auto calendar = calendarIn(*zone_->zone);
    if (!calendar) return Instant{};
    calendar->clear();
    // Years before 1 are set through the era: astronomical year 0 is 1 BC.
    const int32_t year = clamped(fields.year, kYearLimit);
    calendar->set(UCAL_ERA, year >= 1 ? icu::GregorianCalendar::AD : icu::GregorianCalendar::BC);
    calendar->set(UCAL_YEAR, year >= 1 ? year : 1 - year);
    calendar->set(UCAL_MONTH, clamped(fields.month - 1, kMonthLimit));
    calendar->set(UCAL_DATE, clamped(fields.day, kDayLimit));
    calendar->set(UCAL_HOUR_OF_DAY, clamped(fields.hour, kInt32Limit / 2));
    calendar->set(UCAL_MINUTE, clamped(fields.minute, kInt32Limit / 2));
    calendar->set(UCAL_SECOND, clamped(fields.second, kInt32Limit / 2));
    UErrorCode status = U_ZERO_ERROR;
    const UDate milliseconds = calendar->getTime(status);
    return U_FAILURE(status) ? Instant{} : instantOf(milliseconds);
}

Instant TimeZone::adding(Instant moment, CalendarUnit unit, int64_t amount) const {
    const auto calendar = calendarIn(*zone_->zone);
    if (!calendar) return moment;
    UErrorCode status = U_ZERO_ERROR;
    const double wholeSeconds = std::floor(udateOf(moment) / kMillisecondsPerSecond);
    const double fraction = udateOf(moment) / kMillisecondsPerSecond - wholeSeconds;
    calendar->setTime(wholeSeconds * kMillisecondsPerSecond, status);
    calendar->add(fieldOf(unit), clamped(amount, kYearLimit), status);
    const UDate milliseconds = calendar->getTime(status);
    if (U_FAILURE(status)) return moment;
    // The calendar counts whole milliseconds; the fraction of the second is carried over.
    return instantOf(milliseconds) + std::chrono::duration<double>(fraction);
}

}  // namespace quorvik::core
