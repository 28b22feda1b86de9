#include "platform/desktop/x11_display.h"

#include <cstdlib>

#include <X11/XKBlib.h>

namespace quorvik::platform::desktop {

thread_local ErrorTrap* ErrorTrap::current_ = nullptr;

ErrorTrap::ErrorTrap(Display* display) : display_(display), outer_(current_) {
    current_ = this;
    previous_ = XSetErrorHandler(&ErrorTrap::handle);
}

ErrorTrap::~ErrorTrap() {
    XSetErrorHandler(previous_);
    current_ = outer_;
}

int ErrorTrap::handle(Display* display, XErrorEvent* event) {
    for (ErrorTrap* trap = current_; trap; trap = trap->outer_) {
        if (trap->display_ == display) {
            // Any non-zero mark; error codes start at 1.
            trap->caught_ = event->error_code ? event->error_code : -1;
            return 0;
        }
    }
    ErrorTrap* outermost = current_;
    while (outermost && outermost->outer_)
        outermost = outermost->outer_;
    return outermost && outermost->previous_ ? outermost->previous_(display, event) : 0;
}

Result<DisplayPointer> openDisplay(const std::string& displayName) {
    DisplayPointer display(XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str()));
    if (!display) {
        const char* shown = displayName.empty() ? std::getenv("DISPLAY") : displayName.c_str();
        return fail("cannot connect to the X display \"" + std::string(shown ? shown : "") + "\"");
    }
    return display;
}

Result<DisplayPointer> openDisplayWithXkb(const std::string& displayName) {
    DisplayPointer display = TRY(openDisplay(displayName));
    int opcode = 0, event = 0, error = 0;
    int major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(display.get(), &opcode, &event, &error, &major, &minor))
        return fail("the X server has no XKEYBOARD extension");
    return display;
}

}  // namespace quorvik::platform::desktop
