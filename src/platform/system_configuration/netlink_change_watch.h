// Tells when the network changes: links, IPv4 and IPv6 addresses and routes coming,
// changing or going, as the kernel announces them to its rtnetlink multicast groups.
#pragma once

#include <functional>
#include <optional>

#include "core/log/system_log.h"
#include "platform/main_loop.h"
#include "platform/system_configuration/dynamic_store.h"
#include "platform/system_configuration/route_netlink_socket.h"

namespace quorvik::platform::system_configuration {

class NetlinkChangeWatch final : public ChangeSource {
  public:
    // Runs `changed` on the main loop once for all the announcements that wait each time
    // the socket has some. Without a socket it logs why, once, and never reports.
    NetlinkChangeWatch(MainLoop& loop, std::function<void()> changed, const core::SystemLog& log);

  private:
    void announcementsWaiting();

    std::function<void()> changed_;
    std::optional<RouteNetlinkSocket> socket_;
    Timer readable_;
};

}  // namespace quorvik::platform::system_configuration
