// The network's keys computed from snapshots: recorded ones, and made-up ones that put the
// choice of the primary interface to the test.
#include "platform/system_configuration/network_keys.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <linux/if_addr.h>
#include <linux/rtnetlink.h>

#include "../../support/script_values.h"
#include "platform/system_configuration/netlink_messages.h"

namespace quorvik::platform::system_configuration {
namespace {

using quorvik::testing::integer;
using quorvik::testing::list;
using quorvik::testing::record;
using quorvik::testing::texts;

NetworkSnapshot recordedSnapshot(const std::string& folder) {
    NetworkSnapshot snapshot;
    for (const char* dump : {"links.bin", "addresses.bin", "routes.bin"}) {
        std::ifstream file(std::string(QUORVIK_TEST_FIXTURES) + "/netlink/" + folder + "/" + dump,
                           std::ios::binary);
        const std::vector<char> chars{std::istreambuf_iterator<char>(file), {}};
        std::vector<std::byte> bytes(chars.size());
        std::memcpy(bytes.data(), chars.data(), chars.size());
        Result<NetlinkReading> reading = readNetlinkMessages(bytes);
        EXPECT_TRUE(reading.ok() && !bytes.empty()) << folder << "/" << dump;
        if (!reading) continue;
        NetworkSnapshot& items = reading->items;
        snapshot.interfaces.insert(snapshot.interfaces.end(), items.interfaces.begin(),
                                   items.interfaces.end());
        snapshot.addresses.insert(snapshot.addresses.end(), items.addresses.begin(),
                                  items.addresses.end());
        snapshot.routes.insert(snapshot.routes.end(), items.routes.begin(), items.routes.end());
    }
    return snapshot;
}

ScriptValue global(const char* interface, std::optional<const char*> router,
                   std::initializer_list<const char*> addresses) {
    ScriptRecord fields;
    fields.set("PrimaryInterface", ScriptValue::ofText(interface));
    if (router) fields.set("Router", ScriptValue::ofText(*router));
    fields.set("Addresses", texts(addresses));
    return ScriptValue::ofRecord(std::move(fields));
}

TEST(NetworkKeysTest, TheRecordedMachine) {
    const KeyValues expected = {
        {"State:/Network/Global/IPv4", global("eth0", "192.0.2.1", {"192.0.2.2"})},
        {"State:/Network/Global/IPv6", global("eth0", "fd00::1", {"fd00::2"})},
        {"State:/Network/Interface",
         record({{"Interfaces", texts({"lo", "ifb0", "ifb1", "eth0"})}})},
        {"State:/Network/Interface/eth0/IPv4",
         record({{"Addresses", texts({"192.0.2.2"})}, {"SubnetMasks", texts({"255.255.255.0"})}})},
        {"State:/Network/Interface/eth0/IPv6",
         record({{"Addresses", texts({"fd00::2", "fe80::fc:ff:fe00:1"})},
                 {"PrefixLength", list({integer(64), integer(64)})}})},
        {"State:/Network/Interface/lo/IPv4",
         record({{"Addresses", texts({"127.0.0.1"})}, {"SubnetMasks", texts({"255.0.0.0"})}})},
        {"State:/Network/Interface/lo/IPv6",
         record({{"Addresses", texts({"::1"})}, {"PrefixLength", list({integer(128)})}})},
    };
    EXPECT_EQ(networkKeyValues(recordedSnapshot("machine")), expected);
}

TEST(NetworkKeysTest, TheRecordedNamespaceWithManyDefaultRoutes) {
    const KeyValues values = networkKeyValues(recordedSnapshot("namespace"));
    // IPv4: metric 10 leaves by a link without carrier, and table 100 is not the main one.
    EXPECT_EQ(values.at("State:/Network/Global/IPv4"), global("b0", "10.2.0.1", {"10.2.0.2"}));
    // IPv6: the unreachable route is no way out; of the multipath route the first hop counts.
    EXPECT_EQ(values.at("State:/Network/Global/IPv6"), global("a0", "fd01::1", {"fd01::2"}));
    EXPECT_EQ(
        values.at("State:/Network/Interface/b0/IPv4"),
        record({{"Addresses", texts({"10.2.0.2"})}, {"SubnetMasks", texts({"255.255.0.0"})}}));
    // The peer ends have link-local addresses only, and no IPv4 key.
    EXPECT_FALSE(values.contains("State:/Network/Interface/a1/IPv4"));
}

// ---- Made-up snapshots ----

constexpr AddressFamily kIPv4 = AddressFamily::IPv4;
constexpr AddressFamily kIPv6 = AddressFamily::IPv6;

// eth0 (2) and wlan0 (3) with an address of each family each, wlan0's IPv6 one tentative;
// lo (1) and a nameless interface (9) beside them.
NetworkSnapshot twoInterfaces() {
    return {
        .interfaces = {{1, "lo", 0}, {2, "eth0", 0}, {3, "wlan0", 0}, {9, "", 0}},
        .addresses =
            {
                {kIPv4, 2, "192.168.1.5", 24, RT_SCOPE_UNIVERSE, 0},
                {kIPv4, 3, "10.0.0.7", 8, RT_SCOPE_UNIVERSE, 0},
                {kIPv6, 2, "fe80::2", 64, RT_SCOPE_LINK, 0},
                {kIPv6, 2, "2001:db8::2", 64, RT_SCOPE_UNIVERSE, 0},
                {kIPv6, 3, "2001:db8:1::3", 64, RT_SCOPE_UNIVERSE, IFA_F_TENTATIVE},
                {kIPv4, 9, "172.16.0.1", 12, RT_SCOPE_UNIVERSE, 0},
            },
    };
}

Route defaultRoute(AddressFamily family, uint32_t metric, std::vector<NextHop> hops) {
    return {.family = family,
            .table = RT_TABLE_MAIN,
            .type = RTN_UNICAST,
            .metric = metric,
            .nextHops = std::move(hops)};
}

TEST(NetworkKeysTest, ThePrimaryInterfaceOfEachFamily) {
    struct Case {
        const char* what;
        std::vector<Route> routes;
        std::optional<ScriptValue> ipv4, ipv6;
    };
    Route otherTable = defaultRoute(kIPv4, 0, {{2, "192.168.1.1", 0}});
    otherTable.table = 100;
    Route blackhole = defaultRoute(kIPv4, 0, {});
    blackhole.type = RTN_BLACKHOLE;
    Route linkDown = defaultRoute(kIPv4, 0, {{2, "192.168.1.1", 0}});
    linkDown.flags = RTNH_F_LINKDOWN;
    Route toANetwork = defaultRoute(kIPv4, 0, {{2, "192.168.1.1", 0}});
    toANetwork.destination = "192.168.0.0";
    toANetwork.destinationLength = 16;
    const Case cases[] = {
        {"no default route", {}, std::nullopt, std::nullopt},
        {"the lower metric wins, listed first",
         {defaultRoute(kIPv4, 100, {{3, "10.0.0.1", 0}}),
          defaultRoute(kIPv4, 600, {{2, "192.168.1.1", 0}})},
         global("wlan0", "10.0.0.1", {"10.0.0.7"}),
         std::nullopt},
        {"the lower metric wins, listed last",
         {defaultRoute(kIPv4, 600, {{2, "192.168.1.1", 0}}),
          defaultRoute(kIPv4, 100, {{3, "10.0.0.1", 0}})},
         global("wlan0", "10.0.0.1", {"10.0.0.7"}),
         std::nullopt},
        {"of equal metrics the first",
         {defaultRoute(kIPv4, 100, {{2, "192.168.1.1", 0}}),
          defaultRoute(kIPv4, 100, {{3, "10.0.0.1", 0}})},
         global("eth0", "192.168.1.1", {"192.168.1.5"}),
         std::nullopt},
        {"IPv6 only: no link-local address, no tentative one",
         {defaultRoute(kIPv6, 1024, {{2, "fe80::1", 0}})},
         std::nullopt,
         global("eth0", "fe80::1", {"2001:db8::2"})},
        {"an interface with no usable global address",
         {defaultRoute(kIPv6, 1024, {{3, "fe80::1", 0}})},
         std::nullopt,
         global("wlan0", "fe80::1", {})},
        {"no gateway: the link itself is the way out",
         {defaultRoute(kIPv4, 0, {{3, "", 0}})},
         global("wlan0", std::nullopt, {"10.0.0.7"}),
         std::nullopt},
        {"routes that lead nowhere, and routes of another kind, give way",
         {otherTable, blackhole, linkDown, toANetwork,
          defaultRoute(kIPv4, 0, {{7, "10.9.9.9", 0}}),    // an interface the dump lacks
          defaultRoute(kIPv4, 0, {{9, "172.16.0.9", 0}}),  // a nameless interface
          defaultRoute(kIPv4, 500, {{3, "10.0.0.1", 0}})},
         global("wlan0", "10.0.0.1", {"10.0.0.7"}),
         std::nullopt},
        {"a multipath route leaves by its first hop that is up",
         {defaultRoute(kIPv4, 0, {{2, "192.168.1.1", RTNH_F_DEAD}, {3, "10.0.0.1", 0}})},
         global("wlan0", "10.0.0.1", {"10.0.0.7"}),
         std::nullopt},
    };
    for (const Case& row : cases) {
        NetworkSnapshot snapshot = twoInterfaces();
        snapshot.routes = row.routes;
        const KeyValues values = networkKeyValues(snapshot);
        for (const auto& [key, expected] : {std::pair{"State:/Network/Global/IPv4", row.ipv4},
                                            std::pair{"State:/Network/Global/IPv6", row.ipv6}}) {
            const auto found = values.find(key);
            const std::optional<ScriptValue> value =
                found == values.end() ? std::nullopt : std::optional(found->second);
            EXPECT_EQ(value, expected) << row.what << ": " << key;
        }
    }
}

TEST(NetworkKeysTest, InterfaceKeysListUsableAddressesOfNamedInterfaces) {
    const KeyValues values = networkKeyValues(twoInterfaces());
    std::vector<std::string> keys;
    for (const auto& entry : values)
        keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "State:/Network/Interface",
                        "State:/Network/Interface/eth0/IPv4",
                        "State:/Network/Interface/eth0/IPv6",
                        "State:/Network/Interface/wlan0/IPv4",
                    }));
    EXPECT_EQ(values.at("State:/Network/Interface"),
              record({{"Interfaces", texts({"lo", "eth0", "wlan0"})}}));
    EXPECT_EQ(values.at("State:/Network/Interface/eth0/IPv6"),
              record({{"Addresses", texts({"fe80::2", "2001:db8::2"})},
                      {"PrefixLength", list({integer(64), integer(64)})}}));
}

TEST(NetworkKeysTest, SubnetMasksOfPrefixLengths) {
    const std::pair<uint8_t, const char*> cases[] = {
        {0, "0.0.0.0"},          {1, "128.0.0.0"},        {8, "255.0.0.0"},
        {23, "255.255.254.0"},   {31, "255.255.255.254"}, {32, "255.255.255.255"},
        {40, "255.255.255.255"},  // longer than an IPv4 address: all of it
    };
    for (const auto& [length, mask] : cases)
        EXPECT_EQ(subnetMaskText(length), mask) << int(length);
}

TEST(NetworkKeysTest, TheKeysThatBelongToTheNetwork) {
    for (const char* key : {"State:/Network/Global/IPv4", "State:/Network/Global/IPv6",
                            "State:/Network/Interface", "State:/Network/Interface/eth0/IPv4"})
        EXPECT_TRUE(isNetworkKey(key)) << key;
    for (const char* key : {"State:/Network/Global/DNS", "State:/Network/InterfaceX",
                            "Setup:/System", "State:/Network/Global/IPv4/x"})
        EXPECT_FALSE(isNetworkKey(key)) << key;
}

}  // namespace
}  // namespace quorvik::platform::system_configuration
