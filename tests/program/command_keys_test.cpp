// The shell command keys of result records ("command", "terminatecommand") and the command
// events 'Cmd_'/'Run_' and 'Cmd_'/'Quit', with real programs.
#include "delegate_fixture.h"

namespace quorvik::program {
namespace {

// The result handler notes what it got; doRunByEvent and doEndByEvent use the events.
constexpr std::string_view kCommandScript = R"(
on doCommandResultEcho(output, errorText, status, command, a, b)
    set seen to «event DictGetL» {"log", "seen"}
    «event DictSetV» {"log", "seen", seen & {{output, status, command}}}
end doCommandResultEcho
on dorunbyevent(a, b)
    «event Cmd_Run_» {commandPath:"/bin/echo", argvList:{"by event"}, handler:"Echo"}
end dorunbyevent
on doendbyevent(a, b)
    «event Cmd_Quit» "*"
end doendbyevent
)";

class CommandKeysTest : public DelegateTest {
  protected:
    void SetUp() override {
        DelegateTest::SetUp();
        start(std::string(kCommandScript));
    }
    void apply(const std::string& record) { applyRecord(std::string(kCommandScript), record); }
};

TEST_F(CommandKeysTest, ResultRecordsAndEventsStartCommands) {
    // From a result record the command's keys arrive lower-cased; from the event as written.
    apply(R"({Command:{commandPath:"/bin/echo", argvList:{"hi"}, Handler:"Echo"}})");
    ASSERT_TRUE(waitForSeen(1));
    delegate_->doAppleScriptWithFunction("doRunByEvent", {});
    ASSERT_TRUE(waitForSeen(2));
    EXPECT_EQ(
        seenText(),
        R"({{"hi\n", 0, {commandpath:"/bin/echo", argvlist:{"hi"}, |handler|:"Echo"}}, )"
        R"({"by event\n", 0, {commandPath:"/bin/echo", argvList:{"by event"}, |handler|:"Echo"}}})");
}

TEST_F(CommandKeysTest, ResultRecordsAndEventsEndCommands) {
    // The name given as a term, the command ended by its name given in bars.
    const std::string sleeper =
        R"({commandpath:"/bin/sleep", argvlist:{"30"}, handler:"Echo", name:"nap"})";
    apply("{command:" + sleeper + "}");
    ASSERT_TRUE(platform_.mainLoop().iterateUntil(
        [&] { return delegate_->shellCommands().runningCount(ScriptValue::ofText("nap")) == 1; }));
    apply(R"({terminatecommand:{|name|:"nap"}})");
    ASSERT_TRUE(waitForSeen(1));
    EXPECT_EQ(sourceText(seen()[0].list()->at(1)), "15");  // ended by SIGTERM

    apply("{command:" + sleeper + "}");
    ASSERT_TRUE(platform_.mainLoop().iterateUntil(
        [&] { return delegate_->shellCommands().runningCount(ScriptValue::ofText("nap")) == 1; }));
    delegate_->doAppleScriptWithFunction("doEndByEvent", {});
    ASSERT_TRUE(waitForSeen(2));
    EXPECT_EQ(delegate_->shellCommands().runningCount(ScriptValue::ofText("nap")), 0u);
}

TEST_F(CommandKeysTest, ACommandWithoutAPathIsOnlyLogged) {
    applyRecord(std::string(kCommandScript), R"({command:{argvlist:{"x"}, handler:"Echo"}})");
    idle(std::chrono::milliseconds(100));
    EXPECT_TRUE(seen().empty());
    EXPECT_EQ(log_, std::vector<std::string>{"Command : parameter error"});
}

}  // namespace
}  // namespace quorvik::program
