#include "platform/desktop/x11_display.h"

#include <cstdlib>

#include <X11/XKBlib.h>

namespace quorvik::platform::desktop {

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
