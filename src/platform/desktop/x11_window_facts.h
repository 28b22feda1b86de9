// What the windows of an X11 desktop tell about the applications that own them: reading
// their properties, and naming an application after its process, its WM_CLASS and the
// desktop entry it matches. Shared by the workspace's answers and its events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <X11/Xlib.h>

#include "platform/desktop/x11_display.h"
#include "platform/desktop_entry_index.h"
#include "platform/workspace.h"

namespace quorvik::platform::desktop {

// A property's items, when they have the width the container's items stand for: 8 bits
// for text (STRING, UTF8_STRING...), 32 for windows, atoms and cardinals, which Xlib hands
// out as C longs. Empty when the property is missing or has another width. At most
// maxLength 32-bit units are read, the unit X counts in.
template <typename Items>
Items readProperty(Display* display, Window window, Atom property, long maxLength) {
    using Item = typename Items::value_type;
    static_assert(std::is_same_v<Item, char> || std::is_same_v<Item, unsigned long>);
    constexpr int kFormat = std::is_same_v<Item, char> ? 8 : 32;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* raw = nullptr;
    const int status =
        XGetWindowProperty(display, window, property, 0, maxLength, False, AnyPropertyType, &type,
                           &format, &count, &remaining, &raw);
    const XMemory<unsigned char> owned(raw);
    if (status != Success || format != kFormat || !raw) return {};
    const auto* items = reinterpret_cast<const Item*>(raw);
    return Items(items, items + count);
}

// The items of a 32-bit property: windows, atoms, cardinals.
using LongItems = std::vector<unsigned long>;
constexpr long kMaxTextLength = 1024;  // 4 KiB: names and host names are far shorter
constexpr long kMaxClients = 65536;    // the longest client list read

// What a window tells about the application that owns it.
struct WindowFacts {
    int64_t pid = 0;  // _NET_WM_PID; 0 when absent
    ApplicationNames names;
    std::string machine;  // WM_CLIENT_MACHINE, when it is another machine than this

    // Windows of one process belong to one application. Without a process id, windows of
    // one class do; a window with neither stands alone.
    std::string applicationKey(Window window) const;
};

// The facts of a window (wmPid is the _NET_WM_PID atom); none when the window is gone.
// Errors of the reading are caught by the trap, which the caller holds on the display.
std::optional<WindowFacts> readWindowFacts(Display* display, Window window, Atom wmPid,
                                           ErrorTrap& trap);

// The application a window's facts describe, named after its desktop entry when it has one.
RunningApplication describeApplication(const WindowFacts& facts, const DesktopEntry* entry);

}  // namespace quorvik::platform::desktop
