#include "core/time/date_pattern.h"

#include "core/value/number_reading.h"
#include "core/value/record_keys.h"

namespace quorvik::core {

namespace {

std::optional<int64_t> fieldOf(const ScriptRecord& record, std::string_view key) {
    const ScriptValue* value = record.find(key);
    if (!value) return std::nullopt;
    return integerValueOf(*value).value_or(0);
}

}  // namespace

DatePattern datePatternOf(const ScriptRecord& record) {
    const ScriptRecord lowered = lowercaseKeyDictionary(record);
    return {
        .second = fieldOf(lowered, "second"),
        .minute = fieldOf(lowered, "minute"),
        .hour = fieldOf(lowered, "hour"),
        .day = fieldOf(lowered, "day"),
        .month = fieldOf(lowered, "month"),
        .year = fieldOf(lowered, "year"),
    };
}

Instant nextDateFromDictionary(const DatePattern& pattern, Instant now, const TimeZone& zone) {
    CivilTime fields = zone.civilTimeAt(now);
    struct Field {
        const std::optional<int64_t>& value;
        int64_t& target;
        CalendarUnit step;
    };
    // From the smallest field up, so the step ends one unit above the largest field given.
    const Field settable[] = {
        {pattern.second, fields.second, CalendarUnit::minute},
        {pattern.minute, fields.minute, CalendarUnit::hour},
        {pattern.hour, fields.hour, CalendarUnit::day},
        {pattern.day, fields.day, CalendarUnit::month},
        {pattern.month, fields.month, CalendarUnit::year},
    };
    std::optional<CalendarUnit> step;
    for (const Field& field : settable) {
        if (!field.value) continue;
        field.target = *field.value;
        step = field.step;
    }
    if (pattern.year) {
        fields.year = *pattern.year;
        return zone.momentOf(fields);
    }
    const Instant date = zone.momentOf(fields);
    if (!step || !(date < now)) return date;
    return zone.adding(date, *step, 1);
}

}  // namespace quorvik::core
