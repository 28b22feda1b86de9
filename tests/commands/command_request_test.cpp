#include "commands/command_request.h"

#include <gtest/gtest.h>

#include "../support/scoped_environment.h"
#include "../support/script_values.h"

namespace quorvik::commands {
namespace {

using namespace quorvik::testing;

TEST(CommandRequest, ReadsEveryKeyInAnyCase) {
    quorvik::testing::ScopedEnvironment environment;
    environment.set("HOME", "/home/ada");
    const ScriptRecord command = labelled({
        {"CommandPath", text("/bin/echo")},
        {"argvList", ScriptValue::ofList({text("a b"), ScriptValue::ofInteger(3),
                                          ScriptValue::ofReal(2.5), text("")})},
        {"currentDirectory", text("~/Desktop")},
        {"Handler", text("Echo")},
        {"INTERVAL", text("0.5 s")},
        {"outputType", text("ERROR")},
    });
    const std::optional<CommandRequest> request = commandRequestOf(command);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->launch.executablePath, "/bin/echo");
    EXPECT_EQ(request->launch.arguments, (std::vector<std::string>{"a b", "3", "2.5", ""}));
    EXPECT_EQ(request->launch.workingDirectory, "/home/ada/Desktop");
    EXPECT_EQ(request->handler, "Echo");
    EXPECT_EQ(request->interval, 0.5);
    EXPECT_TRUE(request->reportsError);
}

TEST(CommandRequest, Defaults) {
    quorvik::testing::ScopedEnvironment environment;
    environment.set("HOME", "/home/ada");
    const std::optional<CommandRequest> request =
        commandRequestOf(labelled({{"commandpath", text("/bin/true")}}));
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->launch.arguments.empty());
    EXPECT_EQ(request->launch.workingDirectory, "/home/ada/");
    EXPECT_EQ(request->handler, "");
    EXPECT_FALSE(request->interval);  // reports once, at the end
    EXPECT_FALSE(request->reportsError);

    EXPECT_FALSE(commandRequestOf(labelled({{"argvlist", text("x")}})));  // no commandpath
}

TEST(CommandRequest, AnIntervalOfNoPositiveNumberIsOneSecond) {
    const struct {
        ScriptValue interval;
        double seconds;
    } cases[] = {
        {ScriptValue::ofReal(0.25), 0.25},      {ScriptValue::ofInteger(0), 1.0},
        {ScriptValue::ofInteger(-3), 1.0},      {text("soon"), 1.0},
        {ScriptValue::ofList({}), 1.0},         {text("2"), 2.0},
        {ScriptValue::ofReal(1e308 * 10), 1.0},  // infinite
    };
    for (const auto& [interval, seconds] : cases) {
        const auto request = commandRequestOf(
            labelled({{"commandpath", text("/bin/true")}, {"interval", interval}}));
        ASSERT_TRUE(request);
        EXPECT_EQ(request->interval, seconds);
    }
}

TEST(CommandRequest, TheTaskKeyIsTheNameOrTheRecord) {
    const ScriptRecord named =
        labelled({{"commandpath", text("/bin/true")}, {"Name", text("job")}});
    EXPECT_EQ(taskKeyOf(named), text("job"));
    const ScriptRecord unnamed = labelled({{"commandpath", text("/bin/true")}});
    EXPECT_EQ(taskKeyOf(unnamed), ScriptValue::ofRecord(unnamed));
}

}  // namespace
}  // namespace quorvik::commands
