// The dynamic store of this machine, as both backends use it: its groups read from the
// kernel and the host's files, with their changes heard from rtnetlink, from file monitors,
// and from systemd-hostnamed and UPower on the system bus where there is one.
#pragma once

#include <memory>
#include <string>

#include "core/log/system_log.h"
#include "platform/main_loop.h"
#include "platform/system_configuration/dynamic_store.h"

namespace quorvik::platform::system_configuration {

// Where the store reads the machine's files; tests point them elsewhere.
struct SystemFilePaths {
    std::string resolverConfiguration = "/etc/resolv.conf";
    std::string machineInfo = "/etc/machine-info";
    std::string powerSupplies = "/sys/class/power_supply";
};

// The store reads and watches from its first use on (see DynamicStore); the loop outlives it.
// What cannot be watched (no system bus, no netlink socket) is logged once then, and its keys
// are read but their changes are not heard.
std::unique_ptr<DynamicStore> openSystemDynamicStore(MainLoop& loop, core::SystemLog log,
                                                     SystemFilePaths paths = {});

}  // namespace quorvik::platform::system_configuration
