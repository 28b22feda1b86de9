#include "platform/system_configuration/file_change_watch.h"

#include <filesystem>
#include <system_error>

#include <gio/gio.h>

#include "platform/glib_handles.h"

namespace quorvik::platform::system_configuration {

struct FileChangeWatch::Monitor {
    Monitor(FileChangeWatch& owner, const std::string& path)
        : file(g_file_new_for_path(path.c_str())) {
        ErrorSlot error;
        monitor.reset(g_file_monitor_file(file.get(), G_FILE_MONITOR_NONE, nullptr, error.out()));
        if (!monitor) {
            if (owner.log_) owner.log_("changes of " + path + " are not heard: " + error.message());
            return;
        }
        handler.emplace(monitor.get(), "changed", G_CALLBACK(&Monitor::onEvent), &owner);
    }

    ~Monitor() {
        if (monitor) g_file_monitor_cancel(monitor.get());
    }

    static void onEvent(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer owner) {
        switch (event) {
            // A file being written reports CHANGED as it goes and CHANGES_DONE_HINT once it
            // is closed: it is read then, not half-written.
            case G_FILE_MONITOR_EVENT_CHANGED:
            case G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED:
            case G_FILE_MONITOR_EVENT_PRE_UNMOUNT:
                return;
            case G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT:
            case G_FILE_MONITOR_EVENT_DELETED:
            case G_FILE_MONITOR_EVENT_CREATED:
            case G_FILE_MONITOR_EVENT_UNMOUNTED:
            case G_FILE_MONITOR_EVENT_MOVED:
            case G_FILE_MONITOR_EVENT_RENAMED:
            case G_FILE_MONITOR_EVENT_MOVED_IN:
            case G_FILE_MONITOR_EVENT_MOVED_OUT:
                static_cast<FileChangeWatch*>(owner)->fileChanged();
                return;
        }
    }

    GObjectPointer<GFile> file;
    GObjectPointer<GFileMonitor> monitor;
    // Released first: no event reaches the owner once it is gone.
    std::optional<SignalConnection> handler;
};

FileChangeWatch::FileChangeWatch(std::string path, std::function<void()> changed,
                                 core::SystemLog log)
    : path_(std::move(path)),
      changed_(std::move(changed)),
      log_(std::move(log)),
      pathMonitor_(std::make_unique<Monitor>(*this, path_)) {
    followLink();
}

FileChangeWatch::~FileChangeWatch() = default;

void FileChangeWatch::followLink() {
    std::error_code error;
    std::string target = std::filesystem::canonical(path_, error).string();
    if (error || target == path_) target.clear();
    if (target == target_) return;
    targetMonitor_.reset();
    target_ = std::move(target);
    if (!target_.empty()) targetMonitor_ = std::make_unique<Monitor>(*this, target_);
}

void FileChangeWatch::fileChanged() {
    followLink();
    // A copy, so that the handler may end this watch.
    const std::function<void()> changed = changed_;
    if (changed) changed();
}

}  // namespace quorvik::platform::system_configuration
