// How failed expectations show the network's plain values: as they read, not as bytes.
#pragma once

#include <ostream>

#include "platform/system_configuration/network_state.h"

namespace quorvik::platform::system_configuration {

inline const char* familyName(AddressFamily family) {
    return family == AddressFamily::IPv4 ? "IPv4" : "IPv6";
}

inline void PrintTo(const NetworkInterface& interface, std::ostream* out) {
    *out << "{" << interface.index << " " << interface.name << " flags 0x" << std::hex
         << interface.flags << std::dec << "}";
}

inline void PrintTo(const InterfaceAddress& address, std::ostream* out) {
    *out << "{" << familyName(address.family) << " #" << address.interfaceIndex << " "
         << address.address << "/" << int(address.prefixLength) << " scope " << int(address.scope)
         << " flags 0x" << std::hex << address.flags << std::dec << "}";
}

inline void PrintTo(const NextHop& hop, std::ostream* out) {
    *out << "{#" << (hop.interfaceIndex ? int64_t(*hop.interfaceIndex) : -1) << " via '"
         << hop.gateway << "' flags 0x" << std::hex << hop.flags << std::dec << "}";
}

inline void PrintTo(const Route& route, std::ostream* out) {
    *out << "{" << familyName(route.family) << " table " << route.table << " type "
         << int(route.type) << " " << route.destination << "/" << int(route.destinationLength)
         << " metric " << route.metric << " flags 0x" << std::hex << route.flags << std::dec
         << " hops";
    for (const NextHop& hop : route.nextHops) {
        *out << " ";
        PrintTo(hop, out);
    }
    *out << "}";
}

}  // namespace quorvik::platform::system_configuration
