// A connection of its own to an X11 display (XWayland included), for the services that
// read the desktop through Xlib without a toolkit.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include <X11/Xlib.h>

#include "core/base/result.h"

namespace quorvik::platform::desktop {

struct DisplayClose {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPointer = std::unique_ptr<Display, DisplayClose>;

struct XFreeMemory {
    void operator()(void* memory) const { XFree(memory); }
};
// Memory that Xlib handed out (property data, modifier maps...).
template <typename T>
using XMemory = std::unique_ptr<T, XFreeMemory>;

// Catches the protocol errors of one connection while it lives, so that a request that
// fails (reading a window destroyed a moment ago, grabbing a key another client holds) is
// an answer rather than Xlib's default of ending the process. Xlib has a single
// process-wide error handler that takes no user data, so the trap that is current on this
// thread is found through a thread-local pointer. Errors of other connections go to the
// handler that was installed before.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Whether an error arrived since the last call. Requests that wait for a reply report
    // their errors in time for this; after others, XSync first.
    bool takeCaught() { return std::exchange(caught_, 0) != 0; }
    // The error code of the last error caught since the last call (BadAccess...), or 0.
    int takeErrorCode() { return std::exchange(caught_, 0); }

  private:
    static int handle(Display* display, XErrorEvent* event);

    static thread_local ErrorTrap* current_;
    Display* display_;
    ErrorTrap* outer_;
    XErrorHandler previous_ = nullptr;
    int caught_ = 0;
};

// Connects to the display (empty: $DISPLAY); the error names the display it could not reach.
Result<DisplayPointer> openDisplay(const std::string& displayName);

// The same, failing also when the server lacks the XKEYBOARD extension.
Result<DisplayPointer> openDisplayWithXkb(const std::string& displayName);

}  // namespace quorvik::platform::desktop
