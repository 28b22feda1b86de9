// Timers that count elapsed seconds: after-seconds timers (one call of "doAfterSec" + a
// handler suffix, a pending one per suffix) and the idle timer (a "doIdle" call every so
// many seconds; a plain periodic tick, not a measure of the user's inactivity).
#pragma once

#include <map>
#include <string>

#include "core/runner/handler_call.h"
#include "core/value/script_value.h"
#include "platform/main_loop.h"

namespace quorvik::triggers {

class AfterSecTimers {
  public:
    AfterSecTimers(platform::MainLoop& loop, core::RunHandler run);

    // Keeps the seconds and the user info of a handler suffix for its next timer.
    void setRequest(const std::string& handler, float seconds, ScriptValue userInfo);
    // Starts the suffix's timer with its kept seconds, replacing a pending one.
    void startRunAfterSecTimer(const std::string& handler);
    // Cancels the suffix's pending timer; the kept seconds and user info stay.
    void stopRunAfterSecTimer(const std::string& handler);
    // A due timer: "doAfterSec" + handler with the kept user info as its one argument.
    void runAfterSec(const std::string& handler);

    bool isPending(const std::string& handler) const;

  private:
    struct Request {
        float seconds = 0;
        ScriptValue userInfo;
        platform::Timer timer;
    };

    platform::MainLoop& loop_;
    core::RunHandler run_;
    std::map<std::string, Request> runAfterSecHandlerToSecDic_;
};

class IdleTimer {
  public:
    IdleTimer(platform::MainLoop& loop, core::RunHandler run);

    // Ticks every `seconds`, replacing the running timer.
    void startIdleTimer(float seconds);
    void stopIdleTimer() { idleTimer_.cancel(); }
    void doIdle() { run_("doIdle", {}); }

    bool isRunning() const { return idleTimer_.isActive(); }

  private:
    platform::MainLoop& loop_;
    core::RunHandler run_;
    platform::Timer idleTimer_;
};

}  // namespace quorvik::triggers
