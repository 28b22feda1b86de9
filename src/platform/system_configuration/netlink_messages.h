// Reading rtnetlink messages: the bytes the kernel sends on a NETLINK_ROUTE socket, in
// answer to a dump or as a notification, turned into interfaces, addresses and routes.
//
// The reader is pure (bytes in, values out), so it is tested on recorded dumps. Numbers are
// read in the host's byte order, as the kernel writes them. Messages of other types are
// skipped, and so are attributes the reader does not use or whose size is not the one it
// expects; a message or attribute whose length runs past what holds it makes the whole
// reading fail, because nothing after it can be trusted.
#pragma once

#include <cstddef>
#include <span>

#include "core/base/result.h"
#include "platform/system_configuration/network_state.h"

namespace quorvik::platform::system_configuration {

struct NetlinkReading {
    // RTM_NEWLINK, RTM_NEWADDR and RTM_NEWROUTE of the IPv4 and IPv6 families.
    NetworkSnapshot items{};
    // NLMSG_DONE or NLMSG_ERROR came: the answer to a request is complete.
    bool done = false;
    // A message carried NLM_F_DUMP_INTR: the network changed while the kernel dumped it, so
    // the dump may be inconsistent and should be asked for again.
    bool interrupted = false;
    // The error number (errno) the kernel answered with; 0 when none, or for an
    // acknowledgement.
    int errorNumber = 0;
};

// Reads every message in the bytes (one datagram or several concatenated). The error's
// offset is where the broken message or attribute starts.
Result<NetlinkReading> readNetlinkMessages(std::span<const std::byte> bytes);

}  // namespace quorvik::platform::system_configuration
