// The network's keys, computed from what the kernel reports:
//   State:/Network/Interface               {Interfaces}
//   State:/Network/Interface/NAME/IPv4     {Addresses, SubnetMasks}
//   State:/Network/Interface/NAME/IPv6     {Addresses, PrefixLength}
//   State:/Network/Global/IPv4 and IPv6    {PrimaryInterface, Router, Addresses}
// The primary interface of a family is the one its default route leaves by: the unicast
// route to everywhere in the main table with the lowest metric, leaving by an interface
// whose link is not down. Without one the family's global key has no value.
#pragma once

#include <string_view>

#include "platform/system_configuration/network_state.h"
#include "platform/system_configuration/store_keys.h"

namespace quorvik::platform::system_configuration {

KeyValues networkKeyValues(const NetworkSnapshot& snapshot);

// Whether the key is one that networkKeyValues gives when the network has it.
bool isNetworkKey(std::string_view key);

// The subnet mask of an IPv4 prefix length, as written: 24 gives "255.255.255.0".
std::string subnetMaskText(uint8_t prefixLength);

}  // namespace quorvik::platform::system_configuration
