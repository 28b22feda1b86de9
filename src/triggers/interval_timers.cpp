#include "triggers/interval_timers.h"

namespace quorvik::triggers {

AfterSecTimers::AfterSecTimers(platform::MainLoop& loop, core::RunHandler run)
    : loop_(loop), run_(std::move(run)) {}

void AfterSecTimers::setRequest(const std::string& handler, float seconds, ScriptValue userInfo) {
    Request& request = runAfterSecHandlerToSecDic_[handler];
    request.seconds = seconds;
    request.userInfo = std::move(userInfo);
}

void AfterSecTimers::startRunAfterSecTimer(const std::string& handler) {
    stopRunAfterSecTimer(handler);
    Request& request = runAfterSecHandlerToSecDic_[handler];
    request.timer = loop_.addTimer(std::chrono::duration<double>(request.seconds), false,
                                   [this, handler] { runAfterSec(handler); });
}

void AfterSecTimers::stopRunAfterSecTimer(const std::string& handler) {
    if (const auto request = runAfterSecHandlerToSecDic_.find(handler);
        request != runAfterSecHandlerToSecDic_.end()) {
        request->second.timer.cancel();
    }
}

void AfterSecTimers::runAfterSec(const std::string& handler) {
    stopRunAfterSecTimer(handler);
    const auto request = runAfterSecHandlerToSecDic_.find(handler);
    const ScriptValue userInfo = request != runAfterSecHandlerToSecDic_.end()
                                     ? request->second.userInfo
                                     : ScriptValue::missingValue();
    run_("doAfterSec" + handler, {userInfo});
}

bool AfterSecTimers::isPending(const std::string& handler) const {
    const auto request = runAfterSecHandlerToSecDic_.find(handler);
    return request != runAfterSecHandlerToSecDic_.end() && request->second.timer.isActive();
}

IdleTimer::IdleTimer(platform::MainLoop& loop, core::RunHandler run)
    : loop_(loop), run_(std::move(run)) {}

void IdleTimer::startIdleTimer(float seconds) {
    stopIdleTimer();
    idleTimer_ = loop_.addTimer(std::chrono::duration<double>(seconds), true, [this] { doIdle(); });
}

}  // namespace quorvik::triggers
