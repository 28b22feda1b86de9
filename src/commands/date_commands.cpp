#include "commands/date_commands.h"

#include <cmath>
#include <limits>

#include "core/descriptor/text_encoding.h"
#include "core/events/command_values.h"
#include "core/time/date_pattern.h"
#include "core/value/value_conversion.h"
#include "core/value/value_description.h"

namespace quorvik::commands {

namespace {

// Whole seconds as the script's integer, or, beyond its 32 bits, as a real rather than a
// number that wrapped around.
ScriptValue wholeSeconds(double seconds) {
    const double whole = std::trunc(seconds);
    if (whole >= std::numeric_limits<int32_t>::min() &&
        whole <= std::numeric_limits<int32_t>::max()) {
        return ScriptValue::ofInteger(int32_t(whole));
    }
    return ScriptValue::ofReal(whole);
}

ScriptValue secondsUntilDate(const ScriptValue& date, const DateCommandClock& clock) {
    if (const std::string* text = date.text()) {
        const core::Instant now = clock.now();
        const auto moment = readNaturalDate(*text, now, clock.zone(), clock.numericDateOrder());
        if (!moment) return ScriptValue::missingValue();
        return wholeSeconds(core::secondsBetween(now, *moment));
    }
    if (const ScriptRecord* record = expectedRecord(date)) {
        const core::DatePattern pattern = core::datePatternOf(*record);
        const core::TimeZone zone = clock.zone();
        const core::Instant now = clock.now();
        return ScriptValue::ofReal(
            core::secondsBetween(now, core::nextDateFromDictionary(pattern, now, zone)));
    }
    return ScriptValue::missingValue();
}

}  // namespace

std::optional<ScriptValue> dateUtil(const ScriptList& items, const DateCommandClock& clock) {
    if (items.size() < 2) return std::nullopt;
    if (text::toLowerCase(description(items[0])) != "secondsuntildate") {
        return ScriptValue::missingValue();
    }
    return secondsUntilDate(items[1], clock);
}

void addDateCommands(core::CommandOperations& operations, DateCommandClock clock) {
    operations["handleAppleEvent_dateUtil"] = [clock = std::move(clock)](const AppleEvent& event,
                                                                         AppleEvent& reply) {
        if (const auto items = core::directItems(event))
            core::answer(reply, dateUtil(*items, clock));
    };
}

}  // namespace quorvik::commands
