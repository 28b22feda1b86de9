#include "platform/desktop/desktop_application_control.h"

namespace quorvik::platform::desktop {

void DesktopApplicationControl::terminate() {
    if (terminationRequested_) {
        terminationRequested_();
    } else {
        loop_.quit();
    }
}

void DesktopApplicationControl::replyToApplicationShouldTerminate(bool proceed) {
    if (proceed) loop_.quit();
}

}  // namespace quorvik::platform::desktop
