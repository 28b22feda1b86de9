// A connection of its own to an X11 display (XWayland included), for the services that
// read the desktop through Xlib without a toolkit.
#pragma once

#include <memory>
#include <string>

#include <X11/Xlib.h>

#include "core/base/result.h"

namespace quorvik::platform::desktop {

struct DisplayClose {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPointer = std::unique_ptr<Display, DisplayClose>;

// Connects to the display (empty: $DISPLAY); the error names the display it could not reach.
Result<DisplayPointer> openDisplay(const std::string& displayName);

// The same, failing also when the server lacks the XKEYBOARD extension.
Result<DisplayPointer> openDisplayWithXkb(const std::string& displayName);

}  // namespace quorvik::platform::desktop
