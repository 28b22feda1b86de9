#include "platform/desktop/gio_volume_events.h"

#include <string>
#include <utility>

#include <gio/gio.h>

#include "platform/glib_handles.h"

namespace quorvik::platform::desktop {

namespace {

// Where a mount is: its root folder, or its URI when it has no local path (a network share
// that no FUSE folder shows).
MountedVolume volumeOf(GMount* mount) {
    const GObjectPointer<GFile> root{g_mount_get_root(mount)};
    MountedVolume volume;
    if (const TextPointer path{g_file_get_path(root.get())}) {
        volume.path = path.get();
    } else {
        volume.path = TextPointer(g_file_get_uri(root.get())).get();
    }
    if (const TextPointer name{g_mount_get_name(mount)}; name && *name.get())
        volume.name = std::string(name.get());
    return volume;
}

}  // namespace

struct GioVolumeEvents::MonitorWatch {
    explicit MonitorWatch(GioVolumeEvents& owner)
        : monitor(g_volume_monitor_get()),
          added(monitor.get(), "mount-added", G_CALLBACK(&onMountAdded), &owner),
          preUnmount(monitor.get(), "mount-pre-unmount", G_CALLBACK(&onMountPreUnmount), &owner),
          removed(monitor.get(), "mount-removed", G_CALLBACK(&onMountRemoved), &owner) {}

    static void report(gpointer owner, WorkspaceEventKind kind, GMount* mount) {
        const Report& handler = static_cast<GioVolumeEvents*>(owner)->report_;
        if (handler) handler({.kind = kind, .volume = volumeOf(mount)});
    }
    static void onMountAdded(GVolumeMonitor*, GMount* mount, gpointer owner) {
        report(owner, WorkspaceEventKind::volumeDidMount, mount);
    }
    static void onMountPreUnmount(GVolumeMonitor*, GMount* mount, gpointer owner) {
        report(owner, WorkspaceEventKind::volumeWillUnmount, mount);
    }
    static void onMountRemoved(GVolumeMonitor*, GMount* mount, gpointer owner) {
        report(owner, WorkspaceEventKind::volumeDidUnmount, mount);
    }

    // The monitor is GIO's one per process; the connections go before the reference.
    GObjectPointer<GVolumeMonitor> monitor;
    SignalConnection added;
    SignalConnection preUnmount;
    SignalConnection removed;
};

GioVolumeEvents::GioVolumeEvents(Report report)
    : report_(std::move(report)), watch_(std::make_unique<MonitorWatch>(*this)) {}

GioVolumeEvents::~GioVolumeEvents() = default;

}  // namespace quorvik::platform::desktop
