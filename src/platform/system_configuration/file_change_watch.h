// Tells when a file changes, appears or goes away. A path that is a symbolic link (as
// /etc/resolv.conf often is, into /run) is followed: a change of the file it leads to counts
// too, and after any change the link is followed anew, so a link pointed elsewhere is
// watched where it now leads.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/log/system_log.h"
#include "platform/system_configuration/dynamic_store.h"

namespace quorvik::platform::system_configuration {

class FileChangeWatch final : public ChangeSource {
  public:
    // Runs `changed` on GLib's default main context (the main loop) after each change. A
    // path that cannot be watched (no inotify watches left, say) is logged.
    FileChangeWatch(std::string path, std::function<void()> changed, core::SystemLog log);
    ~FileChangeWatch() override;
    FileChangeWatch(const FileChangeWatch&) = delete;
    FileChangeWatch& operator=(const FileChangeWatch&) = delete;

  private:
    // A GIO file monitor on one path with its handler.
    struct Monitor;

    void followLink();
    void fileChanged();

    std::string path_;
    std::function<void()> changed_;
    core::SystemLog log_;
    std::unique_ptr<Monitor> pathMonitor_;
    std::string target_;  // where the link leads; empty when the path is no link
    std::unique_ptr<Monitor> targetMonitor_;
};

}  // namespace quorvik::platform::system_configuration
