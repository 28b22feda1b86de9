// The applications with windows on an X11 desktop (XWayland included): the processes that
// own the windows of the root window's _NET_CLIENT_LIST, named after their desktop entries.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/base/result.h"
#include "platform/workspace.h"

namespace quorvik::platform::desktop {

class X11Workspace final : public Workspace {
  public:
    // Opens a connection of its own to the display (empty: $DISPLAY). It needs its own
    // because it reads the root window's property events, which would otherwise be taken
    // from under the toolkit that owns a shared connection. The connection is watched on
    // GLib's default main context, so the workspace must be made, used and destroyed on the
    // thread that runs that context.
    static Result<std::unique_ptr<X11Workspace>> open(const std::string& displayName = {});

    ~X11Workspace() override;
    X11Workspace(const X11Workspace&) = delete;
    X11Workspace& operator=(const X11Workspace&) = delete;

    // One entry per process with a window in the client list, in the order of its first
    // window there. localizedName is the Name of the process's desktop entry, else its
    // WM_CLASS class (or instance) name, else the file name of its executable;
    // bundleIdentifier is the entry's desktop file id without ".desktop" and bundlePath the
    // entry's file; processIdentifier is _NET_WM_PID (0 when a window has none); active
    // marks the owner of _NET_ACTIVE_WINDOW. A window is matched to the entry whose
    // StartupWMClass equals its WM_CLASS class or instance name, else whose id equals one
    // of them ignoring case, else whose Exec program has the executable's file name.
    //
    // Answered from a cache: the windows' properties are read again only after the client
    // list or the active window changed, when the main loop delivers the X events, and the
    // desktop entries only after their folders changed (looked at once a second at most).
    // So a call costs no X round trip.
    std::vector<RunningApplication> runningApplications() const override;

    // Asks the window manager (_NET_ACTIVE_WINDOW) to activate the process's window that
    // came last in the client list, and waits up to half a second for it to follow, so that
    // what is sent next reaches that window.
    bool activateApplication(int64_t processIdentifier) override;

  private:
    struct State;
    explicit X11Workspace(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace quorvik::platform::desktop
