// The monitors of the desktop as GDK (GTK 3) sees them: their geometry and work areas, and
// word of their changes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/base/result.h"
#include "platform/screens.h"

namespace quorvik::platform::desktop {

class GdkScreens final : public Screens {
  public:
    // Follows GDK's default display. The caller must have initialised GTK (gtk_init) and
    // must make, use and destroy the screens on the thread that runs GLib's default main
    // context; fails when GTK has no display.
    static Result<std::unique_ptr<GdkScreens>> open();

    ~GdkScreens() override;
    GdkScreens(const GdkScreens&) = delete;
    GdkScreens& operator=(const GdkScreens&) = delete;

    // The primary monitor first, then the others in GDK's order; frame is a monitor's
    // geometry, visibleFrame its work area, in GDK's (application) pixels.
    std::vector<Screen> screens() const override;
    // The height the top panel reserves on the primary monitor (its work area's top minus
    // its top); 24 when nothing is reserved there.
    int statusBarThickness() const override;
    // Called at most once per main loop turn, after monitors were added or removed or a
    // monitor's geometry or work area changed (on X11, when the window manager rewrote
    // _NET_WORKAREA or GTK's per-monitor work areas), and only when screens() or
    // statusBarThickness() then answer differently than at the last call.
    void setChangeHandler(std::function<void()> handler) override;

  private:
    struct State;
    explicit GdkScreens(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace quorvik::platform::desktop
