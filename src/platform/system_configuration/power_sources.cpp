#include "platform/system_configuration/power_sources.h"

#include <algorithm>
#include <cmath>

namespace quorvik::platform::system_configuration {

namespace {

constexpr std::string_view kPowerSourcesPrefix = "State:/IOKit/PowerSources/";

bool isMachineBattery(const PowerSupply& supply) {
    return supply.type == "Battery" && supply.scope != "Device";
}

// Supplies that power the machine from outside: the mains adapter, USB power delivery.
bool isLineSupply(const PowerSupply& supply) {
    return supply.type == "Mains" || supply.type.starts_with("USB");
}

// The charge in percent: as the driver says, or from the energy or charge it holds.
std::optional<int64_t> percentCharged(const PowerSupply& battery) {
    if (battery.capacity) return battery.capacity;
    const auto ratio = [](std::optional<int64_t> now,
                          std::optional<int64_t> full) -> std::optional<int64_t> {
        if (!now || !full || *full <= 0) return std::nullopt;
        return std::llround(100.0 * double(*now) / double(*full));
    };
    if (auto energy = ratio(battery.energyNow, battery.energyFull)) return energy;
    return ratio(battery.chargeNow, battery.chargeFull);
}

// On line power when a line supply is online; a machine that reports none is on line power
// while its battery charges or is held full.
bool onLinePower(const std::vector<PowerSupply>& supplies, const PowerSupply& battery) {
    bool anyLine = false;
    for (const PowerSupply& supply : supplies) {
        if (!isLineSupply(supply) || !supply.online) continue;
        anyLine = true;
        if (*supply.online) return true;
    }
    if (anyLine) return false;
    return battery.status == "Charging" || battery.status == "Full" ||
           battery.status == "Not charging";
}

}  // namespace

KeyValues powerSourceKeyValues(const std::vector<PowerSupply>& supplies) {
    KeyValues values;
    int number = 0;
    for (const PowerSupply& battery : supplies) {
        if (!isMachineBattery(battery)) continue;
        const std::string name = "InternalBattery-" + std::to_string(number++);
        ScriptRecord record;
        record.set("Name", ScriptValue::ofText(name));
        record.set("Type", ScriptValue::ofText("InternalBattery"));
        record.set("Transport Type", ScriptValue::ofText("Internal"));
        record.set("Is Present", ScriptValue::ofBoolean(battery.present.value_or(true)));
        record.set("Is Charging", ScriptValue::ofBoolean(battery.status == "Charging"));
        record.set("Is Charged", ScriptValue::ofBoolean(battery.status == "Full"));
        if (const std::optional<int64_t> percent = percentCharged(battery))
            record.set("Current Capacity",
                       ScriptValue::ofInteger(int32_t(std::clamp<int64_t>(*percent, 0, 100))));
        record.set("Max Capacity", ScriptValue::ofInteger(100));
        record.set(
            "Power Source State",
            ScriptValue::ofText(onLinePower(supplies, battery) ? "AC Power" : "Battery Power"));
        values.emplace(std::string(kPowerSourcesPrefix) + name,
                       ScriptValue::ofRecord(std::move(record)));
    }
    return values;
}

bool isPowerSourceKey(std::string_view key) {
    return key.starts_with(kPowerSourcesPrefix);
}

}  // namespace quorvik::platform::system_configuration
