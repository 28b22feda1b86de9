// The network as the kernel reports it over rtnetlink: the interfaces, their addresses and
// the routes, as plain values. Numbers keep the kernel's meaning (IFF_*, IFA_F_*, RT_SCOPE_*,
// RTN_*, RTNH_F_*, from <linux/if.h> and <linux/rtnetlink.h>); what they mean for the
// store's keys is decided by network_keys.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvik::platform::system_configuration {

enum class AddressFamily { IPv4, IPv6 };

struct NetworkInterface {
    uint32_t index = 0;
    std::string name{};
    uint32_t flags = 0;  // IFF_UP, IFF_LOOPBACK, ...

    bool operator==(const NetworkInterface&) const = default;
};

struct InterfaceAddress {
    AddressFamily family = AddressFamily::IPv4;
    uint32_t interfaceIndex = 0;
    std::string address{};  // as written: "192.0.2.2", "fe80::1"
    uint8_t prefixLength = 0;
    uint8_t scope = 0;   // RT_SCOPE_UNIVERSE, RT_SCOPE_LINK, RT_SCOPE_HOST, ...
    uint32_t flags = 0;  // IFA_F_TENTATIVE, IFA_F_DADFAILED, ...

    bool operator==(const InterfaceAddress&) const = default;
};

// Where a route sends packets: out of an interface, through a gateway or straight onto the
// link.
struct NextHop {
    std::optional<uint32_t> interfaceIndex{};
    std::string gateway{};  // empty when the destination is on the link
    uint32_t flags = 0;     // RTNH_F_DEAD, RTNH_F_LINKDOWN, ...

    bool operator==(const NextHop&) const = default;
};

struct Route {
    AddressFamily family = AddressFamily::IPv4;
    uint32_t table = 0;         // RT_TABLE_MAIN, RT_TABLE_LOCAL, or a table of the administrator's
    uint8_t type = 0;           // RTN_UNICAST, RTN_LOCAL, RTN_UNREACHABLE, ...
    std::string destination{};  // empty for the default route
    uint8_t destinationLength = 0;
    uint32_t metric = 0;  // the route's priority: the lowest wins
    uint32_t flags = 0;   // RTNH_F_* of the route as a whole
    // One for a plain route; a multipath route has one for each of its paths.
    std::vector<NextHop> nextHops{};

    bool operator==(const Route&) const = default;
};

// What three rtnetlink dumps (links, addresses, routes) report, in the kernel's order.
struct NetworkSnapshot {
    std::vector<NetworkInterface> interfaces{};
    std::vector<InterfaceAddress> addresses{};
    std::vector<Route> routes{};
};

}  // namespace quorvik::platform::system_configuration
