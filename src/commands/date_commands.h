// The date command ('Date'/'Util'): {"secondsUntilDate", date} answers the seconds from now
// until a date given as free text ("tomorrow 6pm", "2012-12-24 18:00") or as the date
// pattern record of the at-time timers.
#pragma once

#include <functional>

#include "commands/natural_date_reader.h"
#include "core/events/command_event_table.h"
#include "core/time/zoned_calendar.h"
#include "core/value/script_value.h"

namespace quorvik::commands {

struct DateCommandClock {
    std::function<core::Instant()> now = core::wallClockNow;
    std::function<core::TimeZone()> zone = core::TimeZone::local;
    std::function<NumericDateOrder()> numericDateOrder = userNumericDateOrder;
};

// The answer to the command's items, read against the clock: none for fewer than two items;
// for "secondsuntildate" (any letter case) with a text, the whole seconds (truncated
// towards zero, negative in the past) as an integer, or as a real when they do not fit one,
// and missing value when the text names no date; with a record, the seconds with fractions
// until its next date; missing value for any other operation or date.
std::optional<ScriptValue> dateUtil(const ScriptList& items, const DateCommandClock& clock);

// Offers handleAppleEvent_dateUtil.
void addDateCommands(core::CommandOperations& operations, DateCommandClock clock = {});

}  // namespace quorvik::commands
