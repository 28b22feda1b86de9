// What happens on the desktop around the program: applications that start, end, take or lose
// the keyboard focus, hide and come back; the computer and its screens going to sleep and
// waking; the user's session leaving and returning to the foreground; volumes mounted and
// unmounted; the user switching to another virtual desktop.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/workspace.h"

namespace quorvik::platform {

enum class WorkspaceEventKind {
    applicationLaunched,     // its first window appeared
    applicationTerminated,   // its last window went
    applicationActivated,    // it owns the focused window now
    applicationDeactivated,  // it no longer does
    applicationHidden,       // all its windows are iconified
    applicationUnhidden,     // one of them is back
    willSleep,
    didWake,
    screensDidSleep,  // the screen saver or screen lock came on
    screensDidWake,
    sessionDidBecomeActive,  // this user's session is in the foreground again
    sessionDidResignActive,  // another session (fast user switching) took its place
    volumeDidMount,
    volumeWillUnmount,
    volumeDidUnmount,
    activeSpaceDidChange,  // another virtual desktop is shown
};

struct MountedVolume {
    std::string path;                   // where it is mounted; a URI when it has no local path
    std::optional<std::string> name{};  // its display name
    bool operator==(const MountedVolume&) const = default;
};

struct WorkspaceEvent {
    WorkspaceEventKind kind;
    std::optional<RunningApplication> application{};  // for the application kinds
    std::optional<MountedVolume> volume{};            // for the volume kinds
    bool operator==(const WorkspaceEvent&) const = default;
};

class WorkspaceEvents {
  public:
    using Handler = std::function<void(const WorkspaceEvent&)>;

    virtual ~WorkspaceEvents() = default;

    // The handler runs on the main thread with each event; an empty one stops the reports.
    virtual void setHandler(Handler handler) = 0;
};

}  // namespace quorvik::platform
