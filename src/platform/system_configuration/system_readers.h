// Reading the groups of keys from this machine, directly from the kernel and the files (no
// bus needed): the host name (gethostname and /etc/machine-info), the network (rtnetlink
// dumps), DNS (/etc/resolv.conf), the user running the program and the batteries
// (/sys/class/power_supply).
#pragma once

#include <string>

#include "core/base/result.h"
#include "platform/system_configuration/store_keys.h"

namespace quorvik::platform::system_configuration {

// Setup:/System. A missing machine-info file means no pretty name.
Result<KeyValues> readHostKeys(const std::string& machineInfoPath);

// The network keys, from three dumps over a NETLINK_ROUTE socket of its own.
Result<KeyValues> readNetworkKeys();

// State:/Network/Global/DNS; without a readable file the key has no value.
Result<KeyValues> readDnsKeys(const std::string& resolverConfigurationPath);

// State:/Users/ConsoleUser: the user the program runs as. A user the password database does
// not know is named by its number.
Result<KeyValues> readConsoleUserKeys();

// The power source keys of the supplies in the folder (one sub-folder each); a missing
// folder means no power sources.
Result<KeyValues> readPowerSourceKeys(const std::string& powerSupplyFolder);

}  // namespace quorvik::platform::system_configuration
