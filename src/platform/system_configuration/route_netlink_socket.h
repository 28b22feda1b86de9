// A NETLINK_ROUTE socket of the program's own: it asks the kernel for dumps of its
// interfaces, addresses and routes, or, joined to multicast groups, hears of their changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/file_descriptor.h"
#include "core/base/result.h"
#include "platform/system_configuration/network_state.h"

namespace quorvik::platform::system_configuration {

class RouteNetlinkSocket {
  public:
    // A socket for requests; its reads block (for a bounded time) until the kernel answers.
    static Result<RouteNetlinkSocket> open();
    // A socket that hears the kernel's notifications for the groups (RTMGRP_* bits); its
    // reads never block, so it can be read on the main loop.
    static Result<RouteNetlinkSocket> joinGroups(uint32_t groups);

    int fileDescriptor() const { return socket_.get(); }

    // Asks for a dump of one kind (RTM_GETLINK, RTM_GETADDR or RTM_GETROUTE) for every
    // address family and answers the kernel's datagrams as they came, up to and with the
    // one that ends the dump. One request at a time: every answer read is this request's.
    Result<std::vector<std::byte>> dump(uint16_t requestType);

    // Reads and drops every notification that waits; whether there was any. Notifications
    // the kernel had to drop for want of room count as one.
    bool discardWaiting();

  private:
    explicit RouteNetlinkSocket(FileDescriptor socket) : socket_(std::move(socket)) {}

    FileDescriptor socket_;
    uint32_t sequence_ = 0;
};

// Links, addresses and routes, each from a dump of its own; a dump the kernel marks as
// interrupted by a change is asked for again.
Result<NetworkSnapshot> readNetworkSnapshot(RouteNetlinkSocket& socket);

}  // namespace quorvik::platform::system_configuration
