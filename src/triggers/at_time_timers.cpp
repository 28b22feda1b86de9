#include "triggers/at_time_timers.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <thread>

#include "core/time/date_pattern.h"
#include "core/value/number_reading.h"
#include "core/value/record_keys.h"
#include "core/value/value_conversion.h"
#include "core/value/value_description.h"

namespace quorvik::triggers {

namespace {

// A loop timer may come due this much before the wall clock reaches its fire date (the two
// clocks drift apart a little); the rest is waited out. Earlier than that, the clock was set
// back or the delay was longer than a loop timer holds, and the timer is set again.
constexpr std::chrono::duration<double> kEarlyTolerance(0.005);

bool flagOf(const ScriptRecord& lowered, std::string_view key) {
    const ScriptValue* value = lowered.find(key);
    return value && integerValueOf(*value).value_or(0) != 0;
}

// The fire date as the log shows dates: "2026-12-24 17:00:00 +0000", in UTC.
std::string logDate(core::Instant moment) {
    const core::CivilTime t = core::TimeZone::named("UTC")->civilTimeAt(moment);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld +0000",
                  static_cast<long long>(t.year), static_cast<long long>(t.month),
                  static_cast<long long>(t.day), static_cast<long long>(t.hour),
                  static_cast<long long>(t.minute), static_cast<long long>(t.second));
    return text;
}

}  // namespace

std::string handlerSuffixOf(const ScriptRecord& lowered) {
    const ScriptValue* handler = lowered.find("handler");
    if (!handler) return {};
    if (const std::string* text = handler->text()) return *text;
    return handler->number() ? description(*handler) : std::string();
}

AtTimeTimers::AtTimeTimers(platform::MainLoop& loop, core::RunHandler run, core::SystemLog log,
                           TimerClock clock)
    : loop_(loop), run_(std::move(run)), log_(std::move(log)), clock_(std::move(clock)) {}

std::vector<AtTimeTimers::Entry>::iterator AtTimeTimers::find(const ScriptRecord& lowered) {
    return std::find_if(runAtTimeDicToTimerDic_.begin(), runAtTimeDicToTimerDic_.end(),
                        [&](const Entry& entry) { return entry.setting == lowered; });
}

std::vector<AtTimeTimers::Entry>::const_iterator AtTimeTimers::find(
    const ScriptRecord& lowered) const {
    return std::find_if(runAtTimeDicToTimerDic_.begin(), runAtTimeDicToTimerDic_.end(),
                        [&](const Entry& entry) { return entry.setting == lowered; });
}

void AtTimeTimers::startRunAtTimeTimer(const ScriptRecord& setting) {
    stopRunAtTimeTimer(setting);
    ScriptRecord lowered = lowercaseKeyDictionary(setting);
    const ScriptValue* time = lowered.find("time");
    if (!time) return;
    // A time that is no record names no field: the timer fires at once.
    const core::DatePattern pattern =
        expectedRecord(*time) ? core::datePatternOf(*expectedRecord(*time)) : core::DatePattern{};
    const core::Instant fireDate =
        core::nextDateFromDictionary(pattern, clock_.now(), clock_.zone());
    Entry& entry = runAtTimeDicToTimerDic_.emplace_back(
        Entry{.setting = std::move(lowered), .fireDate = fireDate, .timer = {}});
    armTimer(entry);
    log_("add timer " + logDate(fireDate));
}

void AtTimeTimers::stopRunAtTimeTimer(const ScriptRecord& setting) {
    const auto entry = find(lowercaseKeyDictionary(setting));
    if (entry != runAtTimeDicToTimerDic_.end()) runAtTimeDicToTimerDic_.erase(entry);
}

void AtTimeTimers::armTimer(Entry& entry) {
    const auto delay = std::max(std::chrono::duration<double>(0), entry.fireDate - clock_.now());
    entry.timer =
        loop_.addTimer(delay, false, [this, setting = entry.setting] { timerCameDue(setting); });
}

void AtTimeTimers::timerCameDue(const ScriptRecord& setting) {
    const auto entry = find(setting);
    if (entry == runAtTimeDicToTimerDic_.end()) return;
    if (entry->fireDate - clock_.now() > kEarlyTolerance) {
        armTimer(*entry);
        return;
    }
    runAtTime(setting);
}

void AtTimeTimers::runAtTime(const ScriptRecord& setting) {
    runAtTimeWithSettingDic(setting, false, true);
}

void AtTimeTimers::runAtTimeWithSettingDic(const ScriptRecord& setting, bool wake, bool firstRun) {
    const ScriptRecord lowered = lowercaseKeyDictionary(setting);
    const auto entry = find(lowered);
    if (entry == runAtTimeDicToTimerDic_.end()) return;
    const core::Instant fireDate = entry->fireDate;
    // The handler never runs before its time: the last moments are waited out here.
    for (core::Instant now = clock_.now(); !(now > fireDate); now = clock_.now()) {
        std::this_thread::sleep_for(
            std::min<std::chrono::duration<double>>(fireDate - now, kEarlyTolerance) +
            std::chrono::milliseconds(1));
    }
    const double late = core::secondsBetween(fireDate, clock_.now());
    stopRunAtTimeTimer(lowered);
    run_("doAtTime" + handlerSuffixOf(lowered),
         {ScriptValue::ofReal(late), ScriptValue::ofInteger(wake ? 1 : 0),
          ScriptValue::ofInteger(firstRun ? 1 : 0), ScriptValue::ofRecord(lowered)});
    if (flagOf(lowered, "repeat")) startRunAtTimeTimer(lowered);
}

void AtTimeTimers::didWake() {
    const core::Instant now = clock_.now();
    std::set<std::string> handlersRun;
    std::vector<ScriptRecord> settings;
    for (const Entry& entry : runAtTimeDicToTimerDic_)
        settings.push_back(entry.setting);
    for (const ScriptRecord& setting : settings) {
        // A handler that ran before may have cancelled or replaced this one.
        const auto entry = find(setting);
        if (entry == runAtTimeDicToTimerDic_.end()) continue;
        if (!(now > entry->fireDate)) {
            startRunAtTimeTimer(setting);
            continue;
        }
        const bool firstRun = handlersRun.insert(handlerSuffixOf(setting)).second;
        if (!firstRun && flagOf(setting, "doonlyfirstrun")) {
            // Missed while asleep and only the first of its handler runs: wait for the next
            // date, or, once only, go (left overdue it would run all the same).
            if (flagOf(setting, "repeat")) {
                startRunAtTimeTimer(setting);
            } else {
                stopRunAtTimeTimer(setting);
            }
            continue;
        }
        runAtTimeWithSettingDic(setting, true, firstRun);
    }
}

std::optional<core::Instant> AtTimeTimers::fireDateOf(const ScriptRecord& setting) const {
    const auto entry = find(lowercaseKeyDictionary(setting));
    if (entry == runAtTimeDicToTimerDic_.end()) return std::nullopt;
    return entry->fireDate;
}

}  // namespace quorvik::triggers
