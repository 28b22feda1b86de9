// At-time timers: the script asks to be called at a time of day or on a date, once or every
// time it comes round. A setting record names the time (a date pattern under "time"),
// the handler ("doAtTime" followed by "handler"), "repeat" and "doonlyfirstrun"; equal
// records are one timer, so asking again reschedules and cancelling needs an equal record.
//
// Loop timers count elapsed time, which stands still while the computer sleeps and ignores
// changes of the clock; each timer therefore keeps its fire date on the wall clock, never
// runs its handler before that date (one that comes due early is set again for the rest),
// and didWake catches up after sleep.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/log/system_log.h"
#include "core/runner/handler_call.h"
#include "core/time/zoned_calendar.h"
#include "core/value/script_value.h"
#include "platform/main_loop.h"

namespace quorvik::triggers {

// Where at-time timers read the time: the wall clock and the system's time zone, unless a
// test sets them.
struct TimerClock {
    std::function<core::Instant()> now = core::wallClockNow;
    std::function<core::TimeZone()> zone = core::TimeZone::local;
};

class AtTimeTimers {
  public:
    AtTimeTimers(platform::MainLoop& loop, core::RunHandler run, core::SystemLog log,
                 TimerClock clock = {});

    // Schedules the record's timer at the next date its "time" names, replacing a pending
    // timer of an equal record; a record without "time" only cancels. Logs "add timer" with
    // the date.
    void startRunAtTimeTimer(const ScriptRecord& setting);
    // Cancels the timer of an equal record, if there is one.
    void stopRunAtTimeTimer(const ScriptRecord& setting);
    // A due timer: runs its handler, not woken, as a first run.
    void runAtTime(const ScriptRecord& setting);
    // Runs "doAtTime" + handler with (seconds late, wake flag, first-run flag, the record)
    // once the fire date has passed, removing the timer first; a repeating one is then
    // scheduled again from the time the handler returned.
    void runAtTimeWithSettingDic(const ScriptRecord& setting, bool wake, bool firstRun);
    // After sleep: timers that came due run now (with the wake flag; of several with the same
    // handler and "doonlyfirstrun" only the first runs, the others wait for their next date
    // or, not repeating, are dropped); the others are set again from the wall clock.
    void didWake();

    // The fire date of an equal record's pending timer.
    std::optional<core::Instant> fireDateOf(const ScriptRecord& setting) const;
    size_t pendingCount() const { return runAtTimeDicToTimerDic_.size(); }

  private:
    struct Entry {
        ScriptRecord setting;  // keys lower-cased
        core::Instant fireDate;
        platform::Timer timer;
    };

    std::vector<Entry>::iterator find(const ScriptRecord& lowered);
    std::vector<Entry>::const_iterator find(const ScriptRecord& lowered) const;
    // Sets the entry's loop timer for the time left until its fire date.
    void armTimer(Entry& entry);
    void timerCameDue(const ScriptRecord& setting);

    platform::MainLoop& loop_;
    core::RunHandler run_;
    core::SystemLog log_;
    TimerClock clock_;
    // In the order the timers were first scheduled.
    std::vector<Entry> runAtTimeDicToTimerDic_;
};

// The handler suffix of a setting record: its "handler" text (a number as written), else
// empty.
std::string handlerSuffixOf(const ScriptRecord& lowered);

}  // namespace quorvik::triggers
