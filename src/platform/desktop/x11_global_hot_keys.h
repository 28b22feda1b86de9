// System-wide key combinations on an X11 display: each one a passive key grab on the root
// window, whose presses are read from a connection of its own watched on the main loop.
#pragma once

#include <memory>
#include <string>

#include "core/base/result.h"
#include "platform/global_hot_keys.h"
#include "platform/main_loop.h"

namespace quorvik::platform::desktop {

class X11GlobalHotKeys final : public GlobalHotKeys {
  public:
    // Opens a connection of its own to the display (empty: $DISPLAY) and watches it on the
    // loop, which must outlive the hot keys; made, used and destroyed on the loop's thread,
    // and not from inside one of its own callbacks.
    static Result<std::unique_ptr<X11GlobalHotKeys>> open(MainLoop& loop,
                                                          const std::string& displayName = {});

    // Gives back every grab.
    ~X11GlobalHotKeys() override;
    X11GlobalHotKeys(const X11GlobalHotKeys&) = delete;
    X11GlobalHotKeys& operator=(const X11GlobalHotKeys&) = delete;

    // Grabs the key at the virtual key code's position with command as Super, option as Alt,
    // control and shift, whatever the Caps Lock, NumLock and ScrollLock locks (other
    // modifier bits of the combination are not looked at). Refuses NoSuchKey when the
    // server's keyboard has no such key, HeldElsewhere when another client holds the
    // combination, with or without one of the locks. Registrations of one combination share
    // its grab, and each press calls all of them, in the order they were made. The name is
    // not shown anywhere on X11.
    Result<Registration, HotKeyRefusal> registerHotKey(std::string_view name,
                                                       KeyCombination combination,
                                                       std::function<void()> pressed) override;
    // The grab goes with the combination's last registration.
    void unregisterHotKey(Registration registration) override;

  private:
    struct State;
    explicit X11GlobalHotKeys(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace quorvik::platform::desktop
