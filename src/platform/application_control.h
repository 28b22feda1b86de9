// The program's own place on the desktop: whether it shows up as an application, whether
// it is the active one, and its request to end.
#pragma once

#include <functional>

#include "platform/workspace.h"

namespace quorvik::platform {

enum class ActivationPolicy {
    Regular,     // shown in the task bar and window switcher
    Accessory,   // not shown there, may still show windows and take the focus
    Prohibited,  // not shown, never takes the focus
};

class ApplicationControl {
  public:
    virtual ~ApplicationControl() = default;

    // The program itself as a running application.
    virtual RunningApplication currentApplication() const = 0;

    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
    // Takes the focus; ignoringOtherApps takes it even while another application is in
    // use, otherwise the desktop may decline.
    virtual void activate(bool ignoringOtherApps) = 0;
    virtual void deactivate() = 0;

    // Termination is a conversation: terminate() asks the platform to end the program; the
    // platform asks the program through the termination request handler, and the program,
    // once it has done its last work, answers with replyToApplicationShouldTerminate.
    virtual void terminate() = 0;
    virtual void setTerminationRequestHandler(std::function<void()> handler) = 0;
    // True ends the program's run loop; false keeps it running.
    virtual void replyToApplicationShouldTerminate(bool proceed) = 0;
};

}  // namespace quorvik::platform
