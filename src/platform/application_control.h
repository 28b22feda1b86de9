// The program's own place on the desktop: whether it shows up as an application, whether
// it is the active one, and its request to end.
#pragma once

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

    // Asks the platform to end the program; the program's termination path then runs on
    // the main loop.
    virtual void terminate() = 0;
};

}  // namespace quorvik::platform
