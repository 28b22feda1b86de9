// The program's own place on a Linux desktop. A tray program has no windows of its own
// until its script opens one, so activation and the activation policy are remembered for
// the windows to follow; termination ends the main loop once the program agrees.
#pragma once

#include <functional>

#include "platform/application_control.h"
#include "platform/main_loop.h"

namespace quorvik::platform::desktop {

class DesktopApplicationControl final : public ApplicationControl {
  public:
    DesktopApplicationControl(MainLoop& loop, RunningApplication self)
        : loop_(loop), self_(std::move(self)) {}

    RunningApplication currentApplication() const override { return self_; }
    void setActivationPolicy(ActivationPolicy policy) override { policy_ = policy; }
    void activate(bool) override { self_.active = true; }
    void deactivate() override { self_.active = false; }
    void terminate() override;
    void setTerminationRequestHandler(std::function<void()> handler) override {
        terminationRequested_ = std::move(handler);
    }
    void replyToApplicationShouldTerminate(bool proceed) override;

    ActivationPolicy activationPolicy() const { return policy_; }

  private:
    MainLoop& loop_;
    RunningApplication self_;
    ActivationPolicy policy_ = ActivationPolicy::Accessory;
    std::function<void()> terminationRequested_;
};

}  // namespace quorvik::platform::desktop
