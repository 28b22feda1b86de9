#include "commands/date_commands.h"

#include <gtest/gtest.h>

#include "../support/civil_time.h"
#include "../support/command_answers.h"
#include "../support/script_values.h"
#include "core/events/command_event_manager.h"
#include "core/value/value_conversion.h"
#include "core/value/value_description.h"

namespace quorvik::commands {
namespace {

using namespace quorvik::testing;

using quorvik::testing::civil;
using quorvik::testing::zoneNamed;

// The clock stands at 2026-06-10 10:00:00.25 in UTC, numeric dates month first.
DateCommandClock fixedClock() {
    const core::TimeZone utc = zoneNamed("UTC");
    const core::Instant now =
        utc.momentOf(civil(2026, 6, 10, 10, 0, 0)) + std::chrono::duration<double>(0.25);
    return {.now = [now] { return now; },
            .zone = [utc] { return utc; },
            .numericDateOrder = [] { return NumericDateOrder::monthFirst; }};
}

ScriptValue record(std::initializer_list<std::pair<const char*, int>> fields) {
    ScriptRecord result;
    for (const auto& [key, value] : fields)
        result.set(key, ScriptValue::ofInteger(value));
    return ScriptValue::ofRecord(std::move(result));
}

TEST(DateCommandsTest, SecondsUntilDate) {
    struct Row {
        const char* name;
        ScriptList items;
        std::optional<std::string> expected;  // the answer in source form; none: no answer
    };
    const Row rows[] = {
        {"a text an hour ahead: whole seconds, truncated",
         {text("secondsUntilDate"), text("2026-06-10 11:00")},
         "3599"},
        {"a text in the past: negative",
         {text("secondsuntildate"), text("2026-06-10 09:00")},
         "-3600"},
        {"free text", {text("SECONDSUNTILDATE"), text("in 2 minutes")}, "120"},
        {"no date in the text", {text("secondsuntildate"), text("no date here")}, "missing value"},
        {"far beyond 32 bits: a real, not wrapped",
         {text("secondsuntildate"), text("9999-01-01")},
         "2.51589679199E+11"},
        {"a record moves to the next day, keeping the current second",
         {text("secondsuntildate"), record({{"hour", 9}, {"minute", 0}})},
         "8.279975E+4"},
        {"a record ahead today",
         {text("secondsuntildate"), record({{"hour", 10}, {"minute", 30}, {"second", 0}})},
         "1799.75"},
        {"an empty record: now to the second", {text("secondsuntildate"), record({})}, "-0.25"},
        {"an empty list is the empty record",
         {text("secondsuntildate"), ScriptValue::ofList({})},
         "-0.25"},
        {"a list of numbers is no record",
         {text("secondsuntildate"), ScriptValue::ofList({ScriptValue::ofInteger(9)})},
         "missing value"},
        {"neither text nor record",
         {text("secondsuntildate"), ScriptValue::ofInteger(5)},
         "missing value"},
        {"another operation", {text("daysuntildate"), text("tomorrow")}, "missing value"},
        {"one item: no answer", {text("secondsuntildate")}, std::nullopt},
    };
    const DateCommandClock clock = fixedClock();
    for (const Row& row : rows) {
        const std::optional<ScriptValue> answer = dateUtil(row.items, clock);
        EXPECT_EQ(answer ? std::optional(sourceText(*answer)) : std::nullopt, row.expected)
            << row.name;
    }
}

TEST(DateCommandsTest, AnswersTheCommandEvent) {
    core::CommandOperations operations;
    addDateCommands(operations, fixedClock());
    const std::optional<ScriptValue> answer =
        answerOf(operations, "handleAppleEvent_dateUtil", texts({"secondsuntildate", "in 1 hour"}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(sourceText(*answer), "3600");
}

}  // namespace
}  // namespace quorvik::commands
