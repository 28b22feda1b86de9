// The workspace events of a Linux desktop, from the sources that tell them: the X11 window
// manager (applications, focus, hiding, desktops), logind on the system bus (sleep and wake,
// the session's turn in the foreground), the screen saver on the session bus, and GIO's
// volume monitor. A source that is missing (no display, no bus) is logged once, and the
// others report as usual.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/workspace_events.h"

namespace quorvik::platform::desktop {

class DesktopWorkspaceEvents final : public WorkspaceEvents {
  public:
    using Log = std::function<void(std::string_view message)>;

    // Opens each source, when the first handler is set (a program that never listens opens
    // nothing), with connections of its own: to $DISPLAY, and to the session and system
    // buses, which GIO's shared connections would end the program over if they went away. Sleep and
    // wake come from logind's PrepareForSleep like the program's own PowerEvents, through a
    // subscription of their own, so that neither takes the other's reports. Made, used and
    // destroyed on the thread that runs GLib's default main context.
    static std::unique_ptr<DesktopWorkspaceEvents> open(Log log);

    ~DesktopWorkspaceEvents() override;
    DesktopWorkspaceEvents(const DesktopWorkspaceEvents&) = delete;
    DesktopWorkspaceEvents& operator=(const DesktopWorkspaceEvents&) = delete;

    void setHandler(Handler handler) override;

  private:
    struct Sources;
    explicit DesktopWorkspaceEvents(Log log);
    void openSources();
    void report(const WorkspaceEvent& event) const;

    Log log_;
    Handler handler_;
    std::unique_ptr<Sources> sources_;
};

}  // namespace quorvik::platform::desktop
