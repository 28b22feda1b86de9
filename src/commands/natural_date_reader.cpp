#include "commands/natural_date_reader.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>

#include "core/base/ascii.h"
#include "core/dates/calendar_names.h"
#include "core/dates/date_parsing.h"
#include "core/dates/script_date.h"

namespace quorvik::commands {

namespace {

namespace dates = core::dates;

// TimeZone::adding counts at most a million units at a time; a longer span of days would
// silently come out short, so it is no date.
constexpr double kMaxCalendarDays = 1'000'000;

// A count is at most this many digits before and after its point, which keeps it exact
// enough and far from overflow.
constexpr size_t kMaxCountDigits = 9;

constexpr double kSecondsPerDay = 86400;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The text without the blanks around it, ASCII letters lower-cased; other bytes stay as
// they are for the literal grammar to refuse.
std::string normalised(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return asciiLowered(text.substr(begin, end - begin));
}

std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        words.push_back(text.substr(start, i - start));
    }
    return words;
}

// The text from `word` (a view into it) to its end.
std::string_view textFrom(std::string_view text, std::string_view word) {
    return text.substr(static_cast<size_t>(word.data() - text.data()));
}

// "noon" and "midnight" as the last word stand for the clock times the literal grammar
// reads, so they work wherever a time does ("tomorrow noon", "friday at midnight").
std::string withClockTimes(const std::string& text) {
    for (const auto& [word, time] :
         {std::pair<std::string_view, std::string_view>{"noon", "12:00"}, {"midnight", "00:00"}}) {
        const std::vector<std::string_view> words = wordsOf(text);
        if (!words.empty() && words.back() == word) {
            return std::string(text.substr(0, text.size() - word.size())) + std::string(time);
        }
    }
    return text;
}

// What one reading works against: the moment, the zone, and that moment on the zone's
// wall clock as the literal grammar counts it.
struct Reading {
    core::Instant now;
    const core::TimeZone& zone;
    NumericDateOrder order;
    dates::ScriptDate wallNow;
};

std::optional<dates::ScriptDate> wallDateAt(core::Instant moment, const core::TimeZone& zone) {
    const core::CivilTime civil = zone.civilTimeAt(moment);
    return dates::dateFromFields(civil.year, static_cast<int>(civil.month),
                                 static_cast<int>(civil.day),
                                 civil.hour * dates::kSecondsPerHour +
                                     civil.minute * dates::kSecondsPerMinute + civil.second);
}

core::Instant momentOfWallDate(dates::ScriptDate date, const core::TimeZone& zone) {
    const dates::DateFields fields = dates::fieldsOf(date);
    return zone.momentOf(core::CivilTime{.year = fields.year,
                                         .month = fields.month,
                                         .day = fields.day,
                                         .hour = fields.hours,
                                         .minute = fields.minutes,
                                         .second = fields.seconds});
}

core::Instant later(core::Instant moment, double seconds) {
    return moment + std::chrono::duration<double>(seconds);
}

// ---- "in N unit", "N unit ago"

enum class SpanUnit { second, minute, hour, day, week };

struct UnitName {
    std::string_view name;
    SpanUnit unit;
};

constexpr std::array kUnitNames = {
    UnitName{"second", SpanUnit::second}, UnitName{"seconds", SpanUnit::second},
    UnitName{"sec", SpanUnit::second},    UnitName{"secs", SpanUnit::second},
    UnitName{"minute", SpanUnit::minute}, UnitName{"minutes", SpanUnit::minute},
    UnitName{"min", SpanUnit::minute},    UnitName{"mins", SpanUnit::minute},
    UnitName{"hour", SpanUnit::hour},     UnitName{"hours", SpanUnit::hour},
    UnitName{"hr", SpanUnit::hour},       UnitName{"hrs", SpanUnit::hour},
    UnitName{"day", SpanUnit::day},       UnitName{"days", SpanUnit::day},
    UnitName{"week", SpanUnit::week},     UnitName{"weeks", SpanUnit::week},
};

std::optional<SpanUnit> unitNamed(std::string_view word) {
    for (const UnitName& name : kUnitNames) {
        if (name.name == word) return name.unit;
    }
    return std::nullopt;
}

// digits [. digits], each part at most kMaxCountDigits long.
std::optional<double> countOf(std::string_view text) {
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digitsOnly = [](std::string_view part) {
        if (part.empty() || part.size() > kMaxCountDigits) return false;
        for (char c : part) {
            if (!isAsciiDigit(c)) return false;
        }
        return true;
    };
    if (!digitsOnly(whole) || (point != std::string_view::npos && !digitsOnly(fraction)))
        return std::nullopt;
    const auto valueOf = [](std::string_view part) {
        double value = 0;
        for (char c : part)
            value = value * 10 + (c - '0');
        return value;
    };
    return valueOf(whole) +
           (fraction.empty() ? 0.0 : valueOf(fraction) / std::pow(10.0, double(fraction.size())));
}

struct Span {
    double count;
    SpanUnit unit;
};

// count unit | count+unit ("5min", "1.5hours")
std::optional<Span> spanOf(const std::vector<std::string_view>& words) {
    if (words.empty() || words.size() > 2) return std::nullopt;
    const std::string_view first = words.front();
    size_t countLength = 0;
    while (countLength < first.size() &&
           (isAsciiDigit(first[countLength]) || first[countLength] == '.'))
        ++countLength;
    const std::string_view attachedUnit = first.substr(countLength);
    if (attachedUnit.empty() == (words.size() == 1)) return std::nullopt;
    const std::optional<double> count = countOf(first.substr(0, countLength));
    const std::optional<SpanUnit> unit = unitNamed(words.size() == 2 ? words[1] : attachedUnit);
    if (!count || !unit) return std::nullopt;
    return Span{*count, *unit};
}

// Seconds to hours are elapsed time; days and weeks move the calendar, so the time of day
// stays across a daylight-saving change. A fraction of a day is elapsed time after that.
std::optional<core::Instant> movedBy(const Span& span, double sign, const Reading& reading) {
    double days = span.count;
    switch (span.unit) {
        case SpanUnit::second:
            return later(reading.now, sign * span.count);
        case SpanUnit::minute:
            return later(reading.now, sign * span.count * dates::kSecondsPerMinute);
        case SpanUnit::hour:
            return later(reading.now, sign * span.count * dates::kSecondsPerHour);
        case SpanUnit::day:
            break;
        case SpanUnit::week:
            days = span.count * 7;
            break;
    }
    if (days > kMaxCalendarDays) return std::nullopt;
    const double wholeDays = std::floor(days);
    const core::Instant moved = reading.zone.adding(reading.now, core::CalendarUnit::day,
                                                    static_cast<int64_t>(sign * wholeDays));
    return later(moved, sign * (days - wholeDays) * kSecondsPerDay);
}

// "in" span | span "ago"
std::optional<core::Instant> readOffset(const std::vector<std::string_view>& words,
                                        const Reading& reading) {
    if (words.size() < 2) return std::nullopt;
    if (words.front() == "in") {
        const std::optional<Span> span = spanOf({words.begin() + 1, words.end()});
        return span ? movedBy(*span, 1, reading) : std::nullopt;
    }
    if (words.back() == "ago") {
        const std::optional<Span> span = spanOf({words.begin(), words.end() - 1});
        return span ? movedBy(*span, -1, reading) : std::nullopt;
    }
    return std::nullopt;
}

// ---- "tomorrow 6pm", "next friday at noon"

// The literal grammar's "yyyy-mm-dd" form of a day.
std::string isoDayText(const dates::DateFields& fields) {
    const auto twoDigits = [](int value) {
        return std::string(value < 10 ? "0" : "") + std::to_string(value);
    };
    return std::to_string(fields.year) + "-" + twoDigits(fields.month) + "-" +
           twoDigits(fields.day);
}

// The time the text names on the day `dayOffset` days from today. The text is read by the
// literal grammar after that day's date, which accepts "[,] [at] time" and nothing else
// there.
std::optional<core::Instant> timeOnDay(int64_t dayOffset, std::string_view timeText,
                                       const Reading& reading) {
    const Result<dates::ScriptDate> day =
        dates::addSeconds(reading.wallNow, dayOffset * dates::kSecondsPerDay);
    if (!day) return std::nullopt;
    const std::string literal = isoDayText(dates::fieldsOf(*day)) + " " + std::string(timeText);
    const std::optional<dates::ScriptDate> date = dates::parseDate(literal, *day);
    if (!date) return std::nullopt;
    return momentOfWallDate(*date, reading.zone);
}

// Days from today to the weekday a qualifier picks: the nearest from today on, the next
// after today, or the last before today.
int64_t daysToWeekday(int today, int weekday, std::string_view qualifier) {
    const int ahead = (weekday - today + 7) % 7;
    if (qualifier == "next") return ahead == 0 ? 7 : ahead;
    if (qualifier == "last") {
        const int behind = (today - weekday + 7) % 7;
        return behind == 0 ? -7 : -behind;
    }
    return ahead;
}

// day := today | tomorrow | yesterday | [next | last | this] weekday
// Leaves `next` at the first word after the day.
std::optional<int64_t> dayOffsetOf(const std::vector<std::string_view>& words, size_t& next,
                                   const Reading& reading) {
    if (words.empty()) return std::nullopt;
    static constexpr std::array<std::pair<std::string_view, int64_t>, 3> kDayWords = {
        {{"today", 0}, {"tomorrow", 1}, {"yesterday", -1}}};
    for (const auto& [word, offset] : kDayWords) {
        if (words.front() == word) {
            next = 1;
            return offset;
        }
    }
    const std::string_view first = words.front();
    const bool qualified = first == "next" || first == "last" || first == "this";
    const size_t weekdayAt = qualified ? 1 : 0;
    if (weekdayAt >= words.size()) return std::nullopt;
    const std::optional<int> weekday = dates::weekdayNamed(words[weekdayAt]);
    if (!weekday) return std::nullopt;
    next = weekdayAt + 1;
    return daysToWeekday(dates::fieldsOf(reading.wallNow).weekday, *weekday,
                         qualified ? first : std::string_view());
}

// day [[at] time]; the day alone keeps the time of day.
std::optional<core::Instant> readDayAndTime(std::string_view text,
                                            const std::vector<std::string_view>& words,
                                            const Reading& reading) {
    size_t next = 0;
    const std::optional<int64_t> dayOffset = dayOffsetOf(words, next, reading);
    if (!dayOffset) return std::nullopt;
    if (next == words.size())
        return reading.zone.adding(reading.now, core::CalendarUnit::day, *dayOffset);
    return timeOnDay(*dayOffset, textFrom(text, words[next]), reading);
}

// ---- Absolute dates

// The parts of "yyyy-mm-dd[t| ]hh:mm[:ss[.fraction]][zone]" that the literal grammar does
// not read.
struct IsoExtras {
    size_t plainLength = 0;  // the date and time without fraction and zone
    double fraction = 0;
    std::optional<int64_t> utcOffsetSeconds;
};

class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool atEnd() const { return position_ == text_.size(); }
    size_t position() const { return position_; }

    bool skip(char c) {
        if (atEnd() || text_[position_] != c) return false;
        ++position_;
        return true;
    }

    // Exactly `count` digits here (more may follow).
    std::optional<int64_t> digits(size_t count) {
        if (text_.size() - position_ < count) return std::nullopt;
        int64_t value = 0;
        for (size_t i = 0; i < count; ++i) {
            const char c = text_[position_ + i];
            if (!isAsciiDigit(c)) return std::nullopt;
            value = value * 10 + (c - '0');
        }
        position_ += count;
        return value;
    }

    // One digit or more, at most `limit`; the count is returned through `count`.
    std::optional<int64_t> digitRun(size_t limit, size_t& count) {
        count = 0;
        int64_t value = 0;
        while (!atEnd() && isAsciiDigit(text_[position_])) {
            if (++count > limit) return std::nullopt;
            value = value * 10 + (text_[position_++] - '0');
        }
        return count > 0 ? std::optional<int64_t>(value) : std::nullopt;
    }

  private:
    std::string_view text_;
    size_t position_ = 0;
};

// zone := z | (+|-) hh [[:] mm]
std::optional<int64_t> utcOffsetOf(Scanner& scanner) {
    if (scanner.skip('z')) return 0;
    const bool west = scanner.skip('-');
    if (!west && !scanner.skip('+')) return std::nullopt;
    const std::optional<int64_t> hours = scanner.digits(2);
    if (!hours) return std::nullopt;
    std::optional<int64_t> minutes = 0;
    if (!scanner.atEnd()) {
        scanner.skip(':');
        minutes = scanner.digits(2);
    }
    if (!minutes || *hours > 23 || *minutes > 59) return std::nullopt;
    const int64_t seconds = *hours * dates::kSecondsPerHour + *minutes * dates::kSecondsPerMinute;
    return west ? -seconds : seconds;
}

// Nothing when the text is not an ISO date and time of that shape, or its zone is bad.
std::optional<IsoExtras> isoExtrasOf(std::string_view text) {
    Scanner scanner(text);
    const bool shaped = scanner.digits(4) && scanner.skip('-') && scanner.digits(2) &&
                        scanner.skip('-') && scanner.digits(2) &&
                        (scanner.skip('t') || scanner.skip(' ')) && scanner.digits(2) &&
                        scanner.skip(':') && scanner.digits(2);
    if (!shaped) return std::nullopt;
    const bool hasSeconds = scanner.skip(':') && scanner.digits(2);
    IsoExtras extras;
    extras.plainLength = scanner.position();
    if (hasSeconds && (scanner.skip('.') || scanner.skip(','))) {
        size_t count = 0;
        const std::optional<int64_t> fraction = scanner.digitRun(kMaxCountDigits, count);
        if (!fraction) return std::nullopt;
        extras.fraction = double(*fraction) / std::pow(10.0, double(count));
    }
    if (!scanner.atEnd()) {
        extras.utcOffsetSeconds = utcOffsetOf(scanner);
        if (!extras.utcOffsetSeconds || !scanner.atEnd()) return std::nullopt;
    }
    return extras;
}

// An ISO date and time; with a zone it names its moment whatever the reading's zone.
std::optional<core::Instant> readIsoDateTime(std::string_view text, const IsoExtras& extras,
                                             const Reading& reading) {
    const std::optional<dates::ScriptDate> date =
        dates::parseDate(text.substr(0, extras.plainLength), reading.wallNow);
    if (!date) return std::nullopt;
    if (!extras.utcOffsetSeconds)
        return later(momentOfWallDate(*date, reading.zone), extras.fraction);
    // A literal's seconds since 1904 count its fields with every day 86400 seconds long,
    // which is UTC's count; the offset turns the zone's fields into UTC.
    const int64_t unixSeconds =
        date->secondsSince1904 - dates::kUnixEpochSince1904 - *extras.utcOffsetSeconds;
    return core::Instant(std::chrono::duration<double>(double(unixSeconds) + extras.fraction));
}

struct NumericDate {
    size_t begin = 0;
    size_t end = 0;
    std::string_view first, second, year;  // year empty when left out
    char separator = 0;
};

// A run of 1 to `limit` digits at `position`, which is moved past it.
std::string_view digitsAt(std::string_view text, size_t& position, size_t limit) {
    const size_t start = position;
    while (position < text.size() && isAsciiDigit(text[position]) && position - start <= limit)
        ++position;
    const size_t length = position - start;
    return length >= 1 && length <= limit ? text.substr(start, length) : std::string_view();
}

// a sep b [sep year] at the start of a word, sep one of / - .
std::optional<NumericDate> numericDateAt(std::string_view text, size_t begin) {
    if (begin > 0 && !isBlank(text[begin - 1]) && text[begin - 1] != ',') return std::nullopt;
    NumericDate date;
    date.begin = begin;
    size_t position = begin;
    date.first = digitsAt(text, position, 2);
    if (date.first.empty() || position >= text.size()) return std::nullopt;
    date.separator = text[position++];
    if (date.separator != '/' && date.separator != '-' && date.separator != '.')
        return std::nullopt;
    date.second = digitsAt(text, position, 2);
    if (date.second.empty()) return std::nullopt;
    if (position < text.size() && text[position] == date.separator) {
        ++position;
        date.year = digitsAt(text, position, 4);
        if (date.year.empty()) return std::nullopt;
    }
    if (date.year.empty() && date.separator == '.') return std::nullopt;
    if (position < text.size() && (isAsciiDigit(text[position]) || text[position] == '/' ||
                                   text[position] == '-' || text[position] == '.'))
        return std::nullopt;
    date.end = position;
    return date;
}

// The text with its numeric date written month first, the order the literal grammar reads.
// "24.12.2012" is day first in every locale; with slashes or dashes the order decides.
std::string monthFirstDates(std::string_view text, NumericDateOrder order) {
    for (size_t begin = 0; begin < text.size(); ++begin) {
        const std::optional<NumericDate> date = numericDateAt(text, begin);
        if (!date) continue;
        const bool dayFirst = date->separator == '.' || order == NumericDateOrder::dayFirst;
        if (!dayFirst) break;
        const std::string separator(1, date->separator == '.' ? '/' : date->separator);
        std::string rewritten = std::string(date->second) + separator + std::string(date->first);
        if (!date->year.empty()) rewritten += separator + std::string(date->year);
        return std::string(text.substr(0, date->begin)) + rewritten +
               std::string(text.substr(date->end));
    }
    return std::string(text);
}

std::optional<core::Instant> readAbsolute(std::string_view text, const Reading& reading) {
    if (const std::optional<IsoExtras> extras = isoExtrasOf(text))
        return readIsoDateTime(text, *extras, reading);
    const std::optional<dates::ScriptDate> date =
        dates::parseDate(monthFirstDates(text, reading.order), reading.wallNow);
    if (!date) return std::nullopt;
    return momentOfWallDate(*date, reading.zone);
}

// ---- Locales

// Whether a date pattern such as "dd.MM.yy" writes the day before the month; quoted
// literal text is skipped.
bool dayBeforeMonth(const icu::UnicodeString& pattern) {
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        const char16_t c = pattern.charAt(i);
        if (c == u'\'') quoted = !quoted;
        if (quoted) continue;
        if (c == u'd') return true;
        if (c == u'M' || c == u'L') return false;
    }
    return false;
}

}  // namespace

NumericDateOrder numericDateOrderOf(std::string_view localeName) {
    // "de_DE.UTF-8@euro": ICU wants the language and region only.
    const std::string identifier(localeName.substr(0, localeName.find_first_of(".@")));
    if (identifier.empty() || identifier == "C" || identifier == "POSIX")
        return NumericDateOrder::monthFirst;
    // ICU answers a language it has no data for with the default locale's or the root's
    // data; that is no answer.
    UErrorCode status = U_ZERO_ERROR;
    const icu::LocalUResourceBundlePointer bundle(ures_open(nullptr, identifier.c_str(), &status));
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING) return NumericDateOrder::monthFirst;
    const icu::Locale locale(identifier.c_str());
    if (locale.isBogus()) return NumericDateOrder::monthFirst;
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format.get());
    if (!simple) return NumericDateOrder::monthFirst;
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return dayBeforeMonth(pattern) ? NumericDateOrder::dayFirst : NumericDateOrder::monthFirst;
}

NumericDateOrder userNumericDateOrder() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return numericDateOrderOf(value);
    }
    return NumericDateOrder::monthFirst;
}

std::optional<core::Instant> readNaturalDate(std::string_view text, core::Instant now,
                                             const core::TimeZone& zone, NumericDateOrder order) {
    const std::optional<dates::ScriptDate> wallNow = wallDateAt(now, zone);
    if (!wallNow) return std::nullopt;
    const Reading reading{.now = now, .zone = zone, .order = order, .wallNow = *wallNow};
    const std::string normal = normalised(text);
    if (normal == "now") return now;
    if (normal == "midnight") return timeOnDay(1, "00:00", reading);
    const std::string spelled = withClockTimes(normal);
    const std::vector<std::string_view> words = wordsOf(spelled);
    if (std::optional<core::Instant> moment = readOffset(words, reading)) return moment;
    if (std::optional<core::Instant> moment = readDayAndTime(spelled, words, reading))
        return moment;
    return readAbsolute(spelled, reading);
}

}  // namespace quorvik::commands
