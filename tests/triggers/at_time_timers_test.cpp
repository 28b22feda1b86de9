#include "triggers/at_time_timers.h"

#include <gtest/gtest.h>

#include "../support/civil_time.h"
#include "core/value/value_description.h"

namespace quorvik::triggers {
namespace {

using core::Instant;
using quorvik::testing::civil;
using quorvik::testing::zoneNamed;
using namespace std::chrono_literals;

struct HandlerRun {
    std::string name;
    double late = 0;
    int64_t wake = 0, firstRun = 0;
    ScriptRecord setting{};
};

ScriptRecord timeOf(std::initializer_list<std::pair<const char*, int>> fields) {
    ScriptRecord time;
    for (const auto& [key, value] : fields)
        time.set(key, ScriptValue::ofInteger(value));
    return time;
}

ScriptRecord setting(ScriptRecord time, const char* handler = nullptr, int repeat = 0,
                     int onlyFirstRun = 0) {
    ScriptRecord record;
    record.set("Time", ScriptValue::ofRecord(std::move(time)));
    if (handler) record.set("Handler", ScriptValue::ofText(handler));
    if (repeat) record.set("repeat", ScriptValue::ofInteger(repeat));
    if (onlyFirstRun) record.set("doOnlyFirstRun", ScriptValue::ofInteger(onlyFirstRun));
    return record;
}

// The timers on a clock that runs with the real one from a chosen wall time in UTC, and can
// be moved forward (a sleep) or back.
class AtTimeTimersTest : public ::testing::Test {
  protected:
    void startClockAt(const core::CivilTime& wallTime, double fraction = 0) {
        offset_ = zone_.momentOf(wallTime) + std::chrono::duration<double>(fraction) -
                  core::wallClockNow();
    }
    void moveClock(std::chrono::duration<double> by) { offset_ += by; }
    Instant now() const { return core::wallClockNow() + offset_; }
    Instant at(const core::CivilTime& wallTime) const { return zone_.momentOf(wallTime); }

    bool runUntil(size_t count, std::chrono::milliseconds deadline = 3s) {
        return loop_.iterateUntil([&] { return runs_.size() >= count; }, deadline);
    }

    platform::MainLoop loop_;
    core::TimeZone zone_ = zoneNamed("UTC");
    std::chrono::duration<double> offset_{0};
    std::vector<HandlerRun> runs_;
    std::vector<std::string> log_;
    AtTimeTimers timers_{
        loop_,
        [this](std::string_view name, ScriptList arguments) {
            HandlerRun run{.name = std::string(name)};
            run.late = arguments.at(0).number()->asDouble();
            run.wake = arguments.at(1).number()->asInt64();
            run.firstRun = arguments.at(2).number()->asInt64();
            run.setting = *arguments.at(3).record();
            runs_.push_back(std::move(run));
        },
        [this](std::string_view line) { log_.emplace_back(line); },
        TimerClock{.now = [this] { return now(); }, .zone = [this] { return zone_; }}};
};

TEST_F(AtTimeTimersTest, RunsItsHandlerOnceWhenTheTimeComesNeverBefore) {
    startClockAt(civil(2026, 6, 10, 10, 20, 14), 0.7);
    const ScriptRecord request = setting(timeOf({{"second", 15}}), "Ping");
    timers_.startRunAtTimeTimer(request);
    EXPECT_EQ(timers_.fireDateOf(request), at(civil(2026, 6, 10, 10, 20, 15)));
    EXPECT_EQ(log_, std::vector<std::string>{"add timer 2026-06-10 10:20:15 +0000"});

    ASSERT_TRUE(runUntil(1));
    EXPECT_GE(now(), at(civil(2026, 6, 10, 10, 20, 15)));
    const HandlerRun& run = runs_.at(0);
    EXPECT_EQ(run.name, "doAtTimePing");
    EXPECT_GT(run.late, 0);
    EXPECT_LT(run.late, 1);
    EXPECT_EQ(run.wake, 0);
    EXPECT_EQ(run.firstRun, 1);
    // The handler gets the whole record, its keys lower-cased.
    EXPECT_TRUE(run.setting.find("handler") && run.setting.find("time"));
    EXPECT_EQ(timers_.pendingCount(), 0u);
    loop_.iterateUntil([] { return false; }, 50ms);
    EXPECT_EQ(runs_.size(), 1u);
}

TEST_F(AtTimeTimersTest, AClockSetBackDelaysTheHandlerUntilItsTime) {
    startClockAt(civil(2026, 6, 10, 10, 20, 14), 0.9);
    const ScriptRecord request = setting(timeOf({{"second", 15}}));
    timers_.startRunAtTimeTimer(request);
    // The loop timer comes due after 0.1 s, when the wall clock shows 0.4 s to go.
    moveClock(-300ms);
    ASSERT_TRUE(runUntil(1));
    EXPECT_GE(now(), at(civil(2026, 6, 10, 10, 20, 15)));
    EXPECT_EQ(runs_.at(0).name, "doAtTime");
    EXPECT_LT(runs_.at(0).late, 0.1);
}

TEST_F(AtTimeTimersTest, ARepeatingTimerIsScheduledForItsNextDateAfterEachRun) {
    startClockAt(civil(2026, 6, 10, 8, 59, 59), 0.8);
    const ScriptRecord daily =
        setting(timeOf({{"hour", 9}, {"minute", 0}, {"second", 0}}), "Daily", 1);
    timers_.startRunAtTimeTimer(daily);
    ASSERT_TRUE(runUntil(1));
    EXPECT_EQ(timers_.fireDateOf(daily), at(civil(2026, 6, 11, 9, 0, 0)));
    EXPECT_EQ(log_.back(), "add timer 2026-06-11 09:00:00 +0000");
}

TEST_F(AtTimeTimersTest, EqualRecordsAreOneTimerAndCancelling) {
    startClockAt(civil(2026, 6, 10, 10, 0, 0));
    const ScriptRecord first = setting(timeOf({{"hour", 11}}), "A");
    ScriptRecord sameInOtherCase;
    sameInOtherCase.set("HANDLER", ScriptValue::ofText("A"));
    sameInOtherCase.set("time", ScriptValue::ofRecord(timeOf({{"HOUR", 11}})));
    timers_.startRunAtTimeTimer(first);
    timers_.startRunAtTimeTimer(sameInOtherCase);
    timers_.startRunAtTimeTimer(setting(timeOf({{"hour", 12}}), "A"));
    EXPECT_EQ(timers_.pendingCount(), 2u);

    timers_.stopRunAtTimeTimer(sameInOtherCase);
    timers_.stopRunAtTimeTimer(setting(timeOf({{"hour", 13}}), "A"));  // none such: nothing
    EXPECT_EQ(timers_.pendingCount(), 1u);
    EXPECT_FALSE(timers_.fireDateOf(first));

    // Without "time" nothing is scheduled, and an equal pending record is cancelled.
    ScriptRecord noTime;
    noTime.set("handler", ScriptValue::ofText("B"));
    timers_.startRunAtTimeTimer(noTime);
    EXPECT_EQ(timers_.pendingCount(), 1u);
}

TEST_F(AtTimeTimersTest, ADateInThePastOrAnEmptyPatternFiresAtOnce) {
    startClockAt(civil(2026, 6, 10, 10, 0, 0), 0.5);
    timers_.startRunAtTimeTimer(setting(timeOf({{"year", 2000}}), "Old"));
    timers_.startRunAtTimeTimer(setting(ScriptRecord{}, "Now"));
    ASSERT_TRUE(runUntil(2));
    std::map<std::string, double> late;
    for (const HandlerRun& run : runs_)
        late[run.name] = run.late;
    EXPECT_GT(late["doAtTimeOld"], 26.0 * 365 * 86400);
    EXPECT_GT(late["doAtTimeNow"], 0);
    EXPECT_LT(late["doAtTimeNow"], 1);
}

TEST_F(AtTimeTimersTest, WakingRunsMissedTimersAndReschedulesTheOthers) {
    startClockAt(civil(2026, 6, 10, 7, 0, 0));
    const ScriptRecord first =
        setting(timeOf({{"hour", 8}, {"minute", 0}, {"second", 0}}), "News", 1, 1);
    const ScriptRecord second =
        setting(timeOf({{"hour", 8}, {"minute", 30}, {"second", 0}}), "News", 1, 1);
    const ScriptRecord onceOnly =
        setting(timeOf({{"hour", 8}, {"minute", 45}, {"second", 0}}), "News", 0, 1);
    const ScriptRecord other =
        setting(timeOf({{"hour", 8}, {"minute", 15}, {"second", 0}}), "Mail");
    const ScriptRecord ahead =
        setting(timeOf({{"hour", 12}, {"minute", 0}, {"second", 0}}), "Lunch");
    for (const ScriptRecord& record : {first, second, onceOnly, other, ahead})
        timers_.startRunAtTimeTimer(record);

    moveClock(2h);  // asleep from 07:00 to 09:00; the loop's timers did not count that time
    timers_.didWake();

    ASSERT_EQ(runs_.size(), 2u);
    EXPECT_EQ(runs_[0].name, "doAtTimeNews");
    EXPECT_EQ(runs_[0].wake, 1);
    EXPECT_EQ(runs_[0].firstRun, 1);
    EXPECT_NEAR(runs_[0].late, 3600, 1);
    EXPECT_EQ(runs_[1].name, "doAtTimeMail");
    EXPECT_EQ(runs_[1].firstRun, 1);
    // The first News timer ran and repeats tomorrow; the second only waits for tomorrow; the
    // one that does not repeat is gone; the one still ahead keeps its date.
    EXPECT_EQ(timers_.fireDateOf(first), at(civil(2026, 6, 11, 8, 0, 0)));
    EXPECT_EQ(timers_.fireDateOf(second), at(civil(2026, 6, 11, 8, 30, 0)));
    EXPECT_FALSE(timers_.fireDateOf(onceOnly));
    EXPECT_FALSE(timers_.fireDateOf(other));
    EXPECT_EQ(timers_.fireDateOf(ahead), at(civil(2026, 6, 10, 12, 0, 0)));
    loop_.iterateUntil([] { return false; }, 50ms);
    EXPECT_EQ(runs_.size(), 2u);
}

TEST_F(AtTimeTimersTest, WithoutOnlyFirstRunEveryMissedTimerRunsAndLaterOnesAreNotFirst) {
    startClockAt(civil(2026, 6, 10, 7, 0, 0));
    timers_.startRunAtTimeTimer(setting(timeOf({{"hour", 8}}), "Tick"));
    timers_.startRunAtTimeTimer(setting(timeOf({{"hour", 8}, {"minute", 5}}), "Tick"));
    moveClock(2h);
    timers_.didWake();
    ASSERT_EQ(runs_.size(), 2u);
    EXPECT_EQ(runs_[0].firstRun, 1);
    EXPECT_EQ(runs_[1].firstRun, 0);
    EXPECT_EQ(runs_[1].wake, 1);
    EXPECT_EQ(timers_.pendingCount(), 0u);
}

}  // namespace
}  // namespace quorvik::triggers
