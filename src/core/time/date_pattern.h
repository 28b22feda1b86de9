// A date pattern: a record naming a point in time by some of its calendar fields
// ("second", "minute", "hour", "day", "month", "year"); the fields it leaves out keep the
// values they have now. At-time timers fire at the next such point; the date command
// counts the seconds until it.
#pragma once

#include <cstdint>
#include <optional>

#include "core/time/zoned_calendar.h"
#include "core/value/script_value.h"

namespace quorvik::core {

struct DatePattern {
    std::optional<int64_t> second{}, minute{}, hour{}, day{}, month{}, year{};
    bool operator==(const DatePattern&) const = default;
};

// The fields of a record, keys in any letter case; a value reads as an integer (a number's
// integer part, a text's leading integer, else 0).
DatePattern datePatternOf(const ScriptRecord& record);

// nextDateFromDictionary: the next moment from `now` on that matches. With a year, the moment
// the fields name, even in the past. Otherwise the fields are set on now's wall-clock
// fields (fraction dropped); a result earlier than now moves one unit above the largest
// field given (a minute for a second alone, a day for an hour...). No field at all is now,
// to the second.
Instant nextDateFromDictionary(const DatePattern& pattern, Instant now, const TimeZone& zone);

}  // namespace quorvik::core
