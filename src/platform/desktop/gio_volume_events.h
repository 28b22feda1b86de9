// Volumes mounted and unmounted, from GIO's volume monitor: the system's mount table, and
// the desktop's volume services (udisks, gvfs) where they are installed. A mount counts when
// the monitor shows it to the user: removable drives, network shares, disk images, and
// mounts in the user's home folder; not the system's own file systems.
#pragma once

#include <functional>
#include <memory>

#include "platform/workspace_events.h"

namespace quorvik::platform::desktop {

class GioVolumeEvents final {
  public:
    using Report = std::function<void(const WorkspaceEvent&)>;

    // Reports volumeDidMount (mount-added), volumeWillUnmount (mount-pre-unmount: an
    // unmount asked of the desktop's volume services, which the mount table alone does not
    // announce) and volumeDidUnmount (mount-removed), each with the mount's root folder and
    // display name. The monitor reports on the main context of the thread that makes these
    // events, which is to be GLib's default one.
    explicit GioVolumeEvents(Report report);
    ~GioVolumeEvents();
    GioVolumeEvents(const GioVolumeEvents&) = delete;
    GioVolumeEvents& operator=(const GioVolumeEvents&) = delete;

  private:
    struct MonitorWatch;
    Report report_;
    std::unique_ptr<MonitorWatch> watch_;
};

}  // namespace quorvik::platform::desktop
