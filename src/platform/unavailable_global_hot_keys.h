// Hot keys in a session that offers no global keys (a Wayland desktop without the portal's
// global shortcuts): every combination is refused, and the first refusal says once why, so
// that the user learns to bind the desktop's own shortcut settings to `quorvik hotkey`.
#pragma once

#include <string>

#include "platform/global_hot_keys.h"

namespace quorvik::platform {

class UnavailableGlobalHotKeys final : public GlobalHotKeys {
  public:
    // The log line's reason: "this Wayland session has no global shortcuts portal".
    UnavailableGlobalHotKeys(std::string reason, std::function<void(std::string_view)> log)
        : reason_(std::move(reason)), log_(std::move(log)) {}

    Result<Registration, HotKeyRefusal> registerHotKey(std::string_view, KeyCombination,
                                                       std::function<void()>) override {
        if (!told_ && log_) {
            log_("hot keys are not available: " + reason_ +
                 "; bind a shortcut in the desktop's settings to the command `quorvik hotkey "
                 "BUNDLE NAME` instead");
        }
        told_ = true;
        return Failure{HotKeyRefusal::NoGlobalKeys};
    }
    void unregisterHotKey(Registration) override {}

  private:
    std::string reason_;
    std::function<void(std::string_view)> log_;
    bool told_ = false;
};

}  // namespace quorvik::platform
