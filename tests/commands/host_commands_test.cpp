#include "commands/host_commands.h"

#include <gtest/gtest.h>

#include "core/value/value_conversion.h"
#include "core/value/value_description.h"

namespace quorvik::commands {
namespace {

TEST(HostCommands, LogWritesADescriptionWhileDebugLoggingIsOn) {
    core::CommandEventManager manager;
    bool isDebugLog = true;
    std::vector<std::string> lines;
    core::CommandOperations operations;
    addHostCommands(operations, isDebugLog,
                    [&](std::string_view line) { lines.emplace_back(line); });
    core::registerCommandEvents(manager, operations);
    const struct {
        std::optional<Descriptor> input;
        const char* line;
    } cases[] = {
        {Descriptor::ofText("plain text"), "plain text"},
        {*sendList({ScriptValue::ofInteger(1), ScriptValue::ofText("a")}), "{1, \"a\"}"},
        {Descriptor::ofData("zzzz"_4cc, "\x01\x02"), "Unknown Value"},  // no value reading
        {std::nullopt, "Unknown Value"},
    };
    for (const auto& example : cases) {
        AppleEvent event("Debu"_4cc, "gLog"_4cc);
        if (example.input) event.setDirectParameter(*example.input);
        lines.clear();
        const AppleEvent reply = manager.deliver(event);
        EXPECT_FALSE(reply.directParameter());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], example.line);
    }
    isDebugLog = false;  // switched off later by the script: nothing at all is written
    lines.clear();
    manager.deliver(AppleEvent("Debu"_4cc, "gLog"_4cc));
    EXPECT_TRUE(lines.empty());
}

TEST(HostCommands, SleepTakesTheRealNumberOfItsValue) {
    const std::pair<ScriptValue, double> cases[] = {
        {ScriptValue::ofReal(0.25), 0.25},    {ScriptValue::ofInteger(-3), -3},
        {ScriptValue::ofText(" 1.5 s"), 1.5}, {ScriptValue::ofText("+2"), 2},
        {ScriptValue::ofText("soon"), 0},     {ScriptValue::ofList({}), 0},
    };
    for (const auto& [value, seconds] : cases) {
        EXPECT_DOUBLE_EQ(secondsOf(value), seconds) << sourceText(value);
    }
}

}  // namespace
}  // namespace quorvik::commands
