// The applications that run on the desktop, as the program's records describe them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvik::platform {

struct RunningApplication {
    std::optional<std::string> localizedName{};     // the display name
    std::optional<std::string> bundleIdentifier{};  // on Linux, the desktop file id
    int64_t processIdentifier = 0;
    // Where the application lives: its bundle folder, or on Linux its .desktop file.
    std::optional<std::string> bundlePath{};
    bool active = false;  // it owns the focused window
    bool operator==(const RunningApplication&) const = default;
};

class Workspace {
  public:
    virtual ~Workspace() = default;

    // Every running application with a window, in the desktop's order (on X11 the order of
    // the client list, oldest first).
    virtual std::vector<RunningApplication> runningApplications() const = 0;

    // Brings the application's most recent window to the front and gives it the keyboard;
    // false when the process has no window. The desktop may take a moment to follow.
    virtual bool activateApplication(int64_t processIdentifier) = 0;
};

}  // namespace quorvik::platform
