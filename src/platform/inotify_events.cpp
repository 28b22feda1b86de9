#include "platform/inotify_events.h"

#include <cstring>

#include <sys/inotify.h>

namespace quorvik::platform {

std::vector<InotifyEvent> parseInotifyEvents(std::span<const char> buffer) {
    std::vector<InotifyEvent> events;
    size_t offset = 0;
    while (buffer.size() - offset >= sizeof(inotify_event)) {
        inotify_event header;
        std::memcpy(&header, buffer.data() + offset, sizeof header);
        offset += sizeof header;
        if (header.len > buffer.size() - offset) break;
        const char* name = buffer.data() + offset;
        // The name ends at its first NUL; the padding after it is not part of it.
        const size_t nameLength = ::strnlen(name, header.len);
        events.push_back({header.wd, header.mask, header.cookie, std::string(name, nameLength)});
        offset += header.len;
    }
    return events;
}

}  // namespace quorvik::platform
