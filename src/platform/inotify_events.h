// The events read from an inotify descriptor, taken apart. A read returns whole events, each
// a fixed header followed by a name padded with NULs; the parser copies the header out (the
// buffer need not be aligned) and stops at an event that does not fit, so a short or
// damaged buffer never reads past its end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvik::platform {

struct InotifyEvent {
    int watch = -1;  // the watch descriptor; -1 for IN_Q_OVERFLOW
    uint32_t mask = 0;
    uint32_t cookie = 0;  // pairs IN_MOVED_FROM with its IN_MOVED_TO
    std::string name;     // the entry inside the watched folder; empty for the folder itself

    bool operator==(const InotifyEvent&) const = default;
};

std::vector<InotifyEvent> parseInotifyEvents(std::span<const char> buffer);

}  // namespace quorvik::platform
