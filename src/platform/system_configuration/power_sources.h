// The machine's own batteries, as the kernel's power_supply class describes them
// (/sys/class/power_supply/NAME/...), under
//   State:/IOKit/PowerSources/InternalBattery-N
//     {Name, Type, Transport Type, Is Present, Is Charging, Is Charged, Current Capacity,
//      Max Capacity, Power Source State}
// numbered in the order of the supplies' names. A peripheral's battery (a mouse's, scope
// "Device") is not the machine's and has no key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_configuration/store_keys.h"

namespace quorvik::platform::system_configuration {

// One power supply: the attributes of its folder that the keys use (see the kernel's
// Documentation/ABI/testing/sysfs-class-power).
struct PowerSupply {
    std::string name{};    // the folder's name: "BAT0", "AC"
    std::string type{};    // "Battery", "Mains", "USB", ...
    std::string scope{};   // "System", "Device", or empty when the driver does not say
    std::string status{};  // "Charging", "Discharging", "Not charging", "Full", "Unknown"
    std::optional<bool> present{}, online{};
    std::optional<int64_t> capacity{};  // percent
    std::optional<int64_t> energyNow{}, energyFull{}, chargeNow{}, chargeFull{};
};

KeyValues powerSourceKeyValues(const std::vector<PowerSupply>& supplies);

bool isPowerSourceKey(std::string_view key);

}  // namespace quorvik::platform::system_configuration
