// The workspace events an X11 window manager shows on the root window (XWayland included):
// applications appearing in and leaving _NET_CLIENT_LIST, _NET_ACTIVE_WINDOW moving from one
// application to another, all windows of an application iconified (_NET_WM_STATE_HIDDEN)
// and back, and _NET_CURRENT_DESKTOP changing.
//
// An application is what X11Workspace::runningApplications lists: the windows of one process
// (or of one class when they have no process id), named the same way; an event carries the
// application as it was named when it launched. One round of changes is reported in the
// order launches, deactivation, activation, hiding and unhiding, terminations, desktop
// change: an application that appears focused is launched before it is activated, and one
// that closes while focused is deactivated before it ends. An active window outside the
// client list (a dialog) makes its process's application active, as in X11Workspace; one of
// no listed application (the desktop itself) leaves no application active.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "platform/workspace_events.h"

namespace quorvik::platform::desktop {

class X11WorkspaceEvents final {
  public:
    using Report = std::function<void(const WorkspaceEvent&)>;
    // Receives what the user should know: a window manager that does not mark hidden
    // windows.
    using Log = std::function<void(std::string_view message)>;

    // Opens a connection of its own to the display (empty: $DISPLAY), for the property
    // events of the root window and of every client window, and takes the desktop as it is
    // now as the start: what is already there is not reported. The connection is watched
    // on GLib's default main context, so the events must be made, used and destroyed on
    // the thread that runs that context; reports come there.
    static Result<std::unique_ptr<X11WorkspaceEvents>> open(Report report, Log log,
                                                            const std::string& displayName = {});

    ~X11WorkspaceEvents();
    X11WorkspaceEvents(const X11WorkspaceEvents&) = delete;
    X11WorkspaceEvents& operator=(const X11WorkspaceEvents&) = delete;

  private:
    struct State;
    explicit X11WorkspaceEvents(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace quorvik::platform::desktop
