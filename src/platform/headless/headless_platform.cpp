#include "platform/headless/headless_platform.h"

#include <unistd.h>

namespace quorvik::platform::headless {

HeadlessScreens::HeadlessScreens() {
    const Rect frame{0, 0, 1920, 1080};
    const Rect belowBar{0, 24, 1920, 1080 - 24};
    screens_.push_back({frame, belowBar});
}

HeadlessApplicationControl::HeadlessApplicationControl() {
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
    if (onTerminate_) onTerminate_();
}

}  // namespace quorvik::platform::headless
