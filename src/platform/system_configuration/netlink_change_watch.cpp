#include "platform/system_configuration/netlink_change_watch.h"

#include <linux/rtnetlink.h>

namespace quorvik::platform::system_configuration {

namespace {

constexpr uint32_t kNetworkGroups =
    RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;

}  // namespace

NetlinkChangeWatch::NetlinkChangeWatch(MainLoop& loop, std::function<void()> changed,
                                       const core::SystemLog& log)
    : changed_(std::move(changed)) {
    Result<RouteNetlinkSocket> socket = RouteNetlinkSocket::joinGroups(kNetworkGroups);
    if (!socket) {
        if (log) log("network changes are not reported: " + socket.error().message);
        return;
    }
    socket_.emplace(std::move(*socket));
    readable_ = loop.watchReadable(socket_->fileDescriptor(), [this] { announcementsWaiting(); });
}

void NetlinkChangeWatch::announcementsWaiting() {
    // The announcements only say that something changed: the network is read whole again,
    // once for however many there were.
    if (!socket_->discardWaiting()) return;
    const std::function<void()> changed = changed_;
    if (changed) changed();
}

}  // namespace quorvik::platform::system_configuration
