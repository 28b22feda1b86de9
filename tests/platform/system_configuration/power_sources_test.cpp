// The power source keys computed from the supplies the kernel lists.
#include "platform/system_configuration/power_sources.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvik::platform::system_configuration {
namespace {

PowerSupply battery(const char* name, const char* status) {
    return {.name = name, .type = "Battery", .status = status};
}

PowerSupply line(const char* type, bool online) {
    return {.name = type, .type = type, .online = online};
}

// A field of a key's record, as text: "" when the key or the field is absent.
std::string fieldOf(const KeyValues& values, const std::string& key, const char* label) {
    const auto found = values.find(key);
    if (found == values.end()) return "";
    const ScriptValue* field = found->second.record()->find(label);
    if (!field) return "";
    if (const std::string* text = field->text()) return *text;
    return std::to_string(field->number()->asInt64());
}

constexpr const char* kFirst = "State:/IOKit/PowerSources/InternalBattery-0";
constexpr const char* kSecond = "State:/IOKit/PowerSources/InternalBattery-1";

TEST(PowerSourcesTest, LinePowerAndCharge) {
    struct Case {
        const char* what;
        std::vector<PowerSupply> supplies;
        const char* state;     // "Power Source State" of the first battery
        const char* capacity;  // its "Current Capacity"
    };
    PowerSupply byEnergy = battery("BAT0", "Discharging");
    byEnergy.energyNow = 28'500'000;
    byEnergy.energyFull = 50'000'000;
    PowerSupply byCharge = battery("BAT0", "Discharging");
    byCharge.chargeNow = 1'000;
    byCharge.chargeFull = 3'000;
    PowerSupply overfull = battery("BAT0", "Full");
    overfull.capacity = 101;
    PowerSupply emptyFull = battery("BAT0", "Discharging");
    emptyFull.energyNow = 5;
    emptyFull.energyFull = 0;
    const Case cases[] = {
        {"the adapter online while discharging (a battery held back)",
         {line("Mains", true), battery("BAT0", "Discharging")},
         "AC Power",
         ""},
        {"the adapter offline",
         {line("Mains", false), battery("BAT0", "Charging")},
         "Battery Power",
         ""},
        {"USB power delivery",
         {line("USB_PD", true), battery("BAT0", "Not charging")},
         "AC Power",
         ""},
        {"no line supply reported: charging means line power",
         {battery("BAT0", "Charging")},
         "AC Power",
         ""},
        {"no line supply reported, discharging",
         {battery("BAT0", "Discharging")},
         "Battery Power",
         ""},
        {"the charge from energy", {byEnergy}, "Battery Power", "57"},
        {"the charge from charge", {byCharge}, "Battery Power", "33"},
        {"a driver that says more than full", {overfull}, "AC Power", "100"},
        {"a full energy of nothing says no charge", {emptyFull}, "Battery Power", ""},
    };
    for (const Case& row : cases) {
        const KeyValues values = powerSourceKeyValues(row.supplies);
        EXPECT_EQ(fieldOf(values, kFirst, "Power Source State"), row.state) << row.what;
        EXPECT_EQ(fieldOf(values, kFirst, "Current Capacity"), row.capacity) << row.what;
    }
}

TEST(PowerSourcesTest, OnlyTheMachinesOwnBatteriesAreNumbered) {
    PowerSupply mouse = battery("hidpp_battery_0", "Discharging");
    mouse.scope = "Device";
    PowerSupply second = battery("BAT1", "Full");
    second.present = false;
    const KeyValues values =
        powerSourceKeyValues({battery("BAT0", "Charging"), mouse, line("Mains", true), second});
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(fieldOf(values, kFirst, "Name"), "InternalBattery-0");
    EXPECT_EQ(fieldOf(values, kFirst, "Is Charging"), "1");
    EXPECT_EQ(fieldOf(values, kSecond, "Name"), "InternalBattery-1");
    EXPECT_EQ(fieldOf(values, kSecond, "Is Present"), "0");
    EXPECT_EQ(fieldOf(values, kSecond, "Is Charged"), "1");
    EXPECT_TRUE(powerSourceKeyValues({mouse, line("Mains", true)}).empty());
    EXPECT_TRUE(isPowerSourceKey(kSecond));
    EXPECT_FALSE(isPowerSourceKey("State:/IOKit/PowerSourcesX"));
}

}  // namespace
}  // namespace quorvik::platform::system_configuration
