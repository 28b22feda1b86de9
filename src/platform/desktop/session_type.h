// Whether the desktop session is a Wayland one, where the X11 services see only the windows
// of XWayland and the desktop's own protocols take over where they can.
#pragma once

#include <cstdlib>
#include <string_view>

namespace quorvik::platform::desktop {

inline bool isWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (type && std::string_view(type) == "wayland") || (wayland && *wayland);
}

}  // namespace quorvik::platform::desktop
