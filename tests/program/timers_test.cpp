// The timer keys of result records ("idlesec", "doaftersec", "doattime", "canceldoattime")
// and the handlers the timers run, with a wake reported by the platform.
#include "delegate_fixture.h"

namespace quorvik::program {
namespace {

using namespace std::chrono_literals;

// Each timer handler notes what it got in the store's "seen" table.
constexpr std::string_view kTimerScript = R"(
on note(what)
    set seen to «event DictGetL» {"log", "seen"}
    «event DictSetV» {"log", "seen", seen & {what}}
end note
on doidle(a, b)
    note("idle")
end doidle
on doaftersecping(userInfo, a, b)
    note({"ping", userInfo})
end doaftersecping
on doattimewake(late, wake, firstRun, setting, a, b)
    note({"wake", late > 1000, wake, firstRun, setting, year of time of setting})
end doattimewake
on doattime(late, wake, firstRun, setting, a, b)
    note({"now", late < 1, wake, firstRun})
end doattime
)";

class TimerKeysTest : public DelegateTest {
  protected:
    void SetUp() override {
        DelegateTest::SetUp();
        start(std::string(kTimerScript));
    }
    void apply(const std::string& record) { applyRecord(std::string(kTimerScript), record); }
    bool waitFor(size_t count) { return waitForSeen(count); }
};

TEST_F(TimerKeysTest, IdleSecondsStartAndStopThePeriodicTick) {
    apply("{idlesec:0.03}");
    EXPECT_FLOAT_EQ(delegate_->fields().idleSec, 0.03f);
    ASSERT_TRUE(waitFor(2));
    apply("{idlesec:{1}}");  // not a number: skipped
    EXPECT_TRUE(delegate_->idleTimer().isRunning());
    apply("{idlesec:\"none\"}");
    EXPECT_FALSE(delegate_->idleTimer().isRunning());
    const size_t ticks = seen().size();
    idle(100ms);
    EXPECT_EQ(seen().size(), ticks);
    EXPECT_EQ(sourceText(seen().front()), "\"idle\"");
}

TEST_F(TimerKeysTest, AfterSecondsHandsOverTheUserInfoOrTheWholeRequest) {
    apply("{doaftersec:{handler:\"Ping\", sec:0.02}}");
    ASSERT_TRUE(waitFor(1));
    apply("{DoAfterSec:{Handler:\"Ping\", Sec:\"0.02\", UserInfo:{1, 2}}}");
    ASSERT_TRUE(waitFor(2));
    idle(100ms);
    EXPECT_EQ(seenText(), R"({{"ping", {|handler|:"Ping", sec:0.02}}, {"ping", {1, 2}}})");

    // Seconds of 0, or no number, cancel; a request without seconds is ignored.
    apply("{doaftersec:{handler:\"Ping\", sec:0.05}}");
    apply("{doaftersec:{handler:\"Ping\"}}");
    EXPECT_TRUE(delegate_->afterSecTimers().isPending("Ping"));
    apply("{doaftersec:{handler:\"Ping\", sec:\"soon\"}}");
    EXPECT_FALSE(delegate_->afterSecTimers().isPending("Ping"));
    idle(150ms);
    EXPECT_EQ(seen().size(), 2u);
}

// Labels that are terms of the language (time, year, month, day) are keyword fields unless
// written in bars; the program reads them by name either way.
TEST_F(TimerKeysTest, AtTimeTimersAreScheduledCancelledAndCaughtUpOnWake) {
    apply("{doattime:{time:{}}}");
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(seenText(), R"({{"now", true, 0, 1}})");
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_TRUE(log_[0].starts_with("add timer ")) << log_[0];

    // A timer an hour ahead is cancelled by an equal record, bars or not.
    apply("{doattime:{time:{hour:25}, handler:\"Later\"}}");
    EXPECT_EQ(delegate_->atTimeTimers().pendingCount(), 1u);
    apply("{canceldoattime:{Handler:\"Later\", |Time|:{Hour:25}}}");
    EXPECT_EQ(delegate_->atTimeTimers().pendingCount(), 0u);

    // A date long past is overdue; the platform's wake runs it before the loop does.
    // The handler gets the record as the program read it, and reads its terms all the same.
    apply("{doattime:{time:{year:2000}, handler:\"Wake\"}}");
    platform_.headlessPowerEvents().report(platform::PowerEvent::didWake);
    EXPECT_EQ(sourceText(seen().back()),
              R"({"wake", true, 1, 1, {|time|:{|year|:2000}, |handler|:"Wake"}, 2000})");
    idle(50ms);
    EXPECT_EQ(seen().size(), 2u);
}

}  // namespace
}  // namespace quorvik::program
