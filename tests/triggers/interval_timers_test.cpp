#include "triggers/interval_timers.h"

#include <gtest/gtest.h>

#include "core/value/value_description.h"

namespace quorvik::triggers {
namespace {

using namespace std::chrono_literals;

class IntervalTimersTest : public ::testing::Test {
  protected:
    void idle(std::chrono::milliseconds time) {
        loop_.iterateUntil([] { return false; }, time);
    }
    core::RunHandler recorder() {
        return [this](std::string_view name, ScriptList arguments) {
            runs_.push_back(std::string(name) + sourceText(ScriptValue::ofList(arguments)));
        };
    }

    platform::MainLoop loop_;
    std::vector<std::string> runs_;
};

TEST_F(IntervalTimersTest, AnAfterSecondsTimerRunsOnceWithItsUserInfo) {
    AfterSecTimers timers(loop_, recorder());
    timers.setRequest("Ping", 0.05f, ScriptValue::ofText("hello"));
    timers.startRunAfterSecTimer("Ping");
    EXPECT_TRUE(timers.isPending("Ping"));
    ASSERT_TRUE(loop_.iterateUntil([&] { return !runs_.empty(); }));
    idle(150ms);
    EXPECT_EQ(runs_, std::vector<std::string>{R"(doAfterSecPing{"hello"})"});
    EXPECT_FALSE(timers.isPending("Ping"));
}

TEST_F(IntervalTimersTest, ANewRequestRestartsAndStoppingCancelsKeepingTheRequest) {
    AfterSecTimers timers(loop_, recorder());
    timers.setRequest("A", 0.05f, ScriptValue::ofInteger(1));
    timers.startRunAfterSecTimer("A");
    timers.setRequest("A", 0.2f, ScriptValue::ofInteger(2));
    timers.startRunAfterSecTimer("A");
    idle(100ms);
    EXPECT_TRUE(runs_.empty());  // the first timer was replaced
    ASSERT_TRUE(loop_.iterateUntil([&] { return !runs_.empty(); }));
    EXPECT_EQ(runs_, std::vector<std::string>{"doAfterSecA{2}"});

    timers.startRunAfterSecTimer("A");
    timers.stopRunAfterSecTimer("A");
    timers.stopRunAfterSecTimer("never asked");
    idle(300ms);
    EXPECT_EQ(runs_.size(), 1u);
    // The kept seconds and user info serve the next start.
    timers.startRunAfterSecTimer("A");
    ASSERT_TRUE(loop_.iterateUntil([&] { return runs_.size() == 2; }));
    EXPECT_EQ(runs_.back(), "doAfterSecA{2}");
}

TEST_F(IntervalTimersTest, TheIdleTimerTicksUntilStopped) {
    IdleTimer idleTimer(loop_, recorder());
    idleTimer.startIdleTimer(0.03f);
    ASSERT_TRUE(loop_.iterateUntil([&] { return runs_.size() >= 3; }));
    EXPECT_EQ(runs_.front(), "doIdle{}");
    idleTimer.stopIdleTimer();
    EXPECT_FALSE(idleTimer.isRunning());
    const size_t ticks = runs_.size();
    idle(100ms);
    EXPECT_EQ(runs_.size(), ticks);
}

}  // namespace
}  // namespace quorvik::triggers
