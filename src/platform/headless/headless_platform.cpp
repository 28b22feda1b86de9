#include "platform/headless/headless_platform.h"

#include <algorithm>

#include <unistd.h>

namespace quorvik::platform::headless {

bool HeadlessWorkspace::activateApplication(int64_t processIdentifier) {
    const bool found = std::any_of(running_.begin(), running_.end(), [&](const auto& application) {
        return application.processIdentifier == processIdentifier;
    });
    if (!found) return false;
    for (RunningApplication& application : running_)
        application.active = application.processIdentifier == processIdentifier;
    return true;
}

HeadlessScreens::HeadlessScreens() {
    const Rect frame{0, 0, 1920, 1080};
    const Rect belowBar{0, 24, 1920, 1080 - 24};
    screens_.push_back({frame, belowBar});
}

void HeadlessScreens::setScreens(std::vector<Screen> screens) {
    screens_ = std::move(screens);
    if (changed_) changed_();
}

HeadlessApplicationControl::HeadlessApplicationControl(MainLoop& loop) : loop_(loop) {
    self_.localizedName = "Quorvik";
    self_.processIdentifier = ::getpid();
}

void HeadlessApplicationControl::activate(bool ignoringOtherApps) {
    self_.active = true;
    lastIgnoredOthers_ = ignoringOtherApps;
}

void HeadlessApplicationControl::deactivate() {
    self_.active = false;
}

void HeadlessApplicationControl::terminate() {
    ++terminationRequests_;
    if (terminationRequested_) {
        terminationRequested_();
    } else {
        replyToApplicationShouldTerminate(true);  // nobody to ask: end at once
    }
}

void HeadlessApplicationControl::replyToApplicationShouldTerminate(bool proceed) {
    if (!proceed) return;
    ++terminations_;
    loop_.quit();
}

}  // namespace quorvik::platform::headless
