#include "platform/system_configuration/network_keys.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

#include <linux/if_addr.h>
#include <linux/rtnetlink.h>

namespace quorvik::platform::system_configuration {

namespace {

using InterfaceNames = std::unordered_map<uint32_t, std::string>;

// Interfaces without a name cannot be written in a key and are left out.
InterfaceNames namesOf(const NetworkSnapshot& snapshot) {
    InterfaceNames names;
    for (const NetworkInterface& interface : snapshot.interfaces) {
        if (!interface.name.empty()) names.emplace(interface.index, interface.name);
    }
    return names;
}

// An address still being checked for duplicates, or found to be one, is not used yet.
bool isUsable(const InterfaceAddress& address) {
    return (address.flags & (IFA_F_TENTATIVE | IFA_F_DADFAILED)) == 0;
}

// A path over a dead next hop, or a link without carrier, leads nowhere.
bool leadsNowhere(uint32_t flags) {
    return (flags & (RTNH_F_DEAD | RTNH_F_LINKDOWN)) != 0;
}

struct PrimaryPath {
    const std::string* interfaceName;
    uint32_t interfaceIndex;
    std::string router;
};

// The first next hop of a default route that leaves by a named interface, if the route
// is one of the family's default routes at all.
std::optional<PrimaryPath> defaultPathOf(const Route& route, AddressFamily family,
                                         const InterfaceNames& names) {
    if (route.family != family || route.destinationLength != 0 || route.type != RTN_UNICAST ||
        route.table != RT_TABLE_MAIN || leadsNowhere(route.flags))
        return std::nullopt;
    for (const NextHop& hop : route.nextHops) {
        if (!hop.interfaceIndex || leadsNowhere(hop.flags)) continue;
        const auto name = names.find(*hop.interfaceIndex);
        if (name == names.end()) continue;
        return PrimaryPath{&name->second, *hop.interfaceIndex, hop.gateway};
    }
    return std::nullopt;
}

// The default route with the lowest metric; of equal ones, the first the kernel lists.
std::optional<PrimaryPath> primaryPathOf(const NetworkSnapshot& snapshot, AddressFamily family,
                                         const InterfaceNames& names) {
    std::optional<PrimaryPath> primary;
    std::optional<uint32_t> lowestMetric;
    for (const Route& route : snapshot.routes) {
        std::optional<PrimaryPath> path = defaultPathOf(route, family, names);
        if (!path || (lowestMetric && route.metric >= *lowestMetric)) continue;
        primary = std::move(path);
        lowestMetric = route.metric;
    }
    return primary;
}

ScriptValue globalValue(const NetworkSnapshot& snapshot, AddressFamily family,
                        const PrimaryPath& primary) {
    // The addresses that reach past the link: no link-local or host-only ones.
    std::vector<std::string> addresses;
    for (const InterfaceAddress& address : snapshot.addresses) {
        if (address.family == family && address.interfaceIndex == primary.interfaceIndex &&
            address.scope == RT_SCOPE_UNIVERSE && isUsable(address))
            addresses.push_back(address.address);
    }
    ScriptRecord record;
    record.set("PrimaryInterface", ScriptValue::ofText(*primary.interfaceName));
    if (!primary.router.empty()) record.set("Router", ScriptValue::ofText(primary.router));
    record.set("Addresses", textListValue(addresses));
    return ScriptValue::ofRecord(std::move(record));
}

// The usable addresses of one interface and family, with their prefix lengths.
struct InterfaceAddresses {
    std::vector<std::string> addresses;
    std::vector<uint8_t> prefixLengths;
};

void addInterfaceKeys(const NetworkSnapshot& snapshot, const InterfaceNames& names,
                      KeyValues& values) {
    std::unordered_map<uint32_t, InterfaceAddresses> ipv4, ipv6;
    for (const InterfaceAddress& address : snapshot.addresses) {
        if (!names.contains(address.interfaceIndex) || !isUsable(address)) continue;
        InterfaceAddresses& entry =
            (address.family == AddressFamily::IPv4 ? ipv4 : ipv6)[address.interfaceIndex];
        entry.addresses.push_back(address.address);
        entry.prefixLengths.push_back(address.prefixLength);
    }
    for (const auto& [index, entry] : ipv4) {
        ScriptList masks;
        for (const uint8_t length : entry.prefixLengths)
            masks.push_back(ScriptValue::ofText(subnetMaskText(length)));
        ScriptRecord record;
        record.set("Addresses", textListValue(entry.addresses));
        record.set("SubnetMasks", ScriptValue::ofList(std::move(masks)));
        values.emplace(store_key::interfaceIPv4(names.at(index)),
                       ScriptValue::ofRecord(std::move(record)));
    }
    for (const auto& [index, entry] : ipv6) {
        ScriptList lengths;
        for (const uint8_t length : entry.prefixLengths)
            lengths.push_back(ScriptValue::ofInteger(length));
        ScriptRecord record;
        record.set("Addresses", textListValue(entry.addresses));
        record.set("PrefixLength", ScriptValue::ofList(std::move(lengths)));
        values.emplace(store_key::interfaceIPv6(names.at(index)),
                       ScriptValue::ofRecord(std::move(record)));
    }
}

}  // namespace

KeyValues networkKeyValues(const NetworkSnapshot& snapshot) {
    const InterfaceNames names = namesOf(snapshot);
    KeyValues values;
    std::vector<std::string> interfaceNames;
    for (const NetworkInterface& interface : snapshot.interfaces) {
        if (!interface.name.empty()) interfaceNames.push_back(interface.name);
    }
    if (!interfaceNames.empty()) {
        ScriptRecord record;
        record.set("Interfaces", textListValue(interfaceNames));
        values.emplace(store_key::kInterfaceList, ScriptValue::ofRecord(std::move(record)));
    }
    addInterfaceKeys(snapshot, names, values);
    for (const auto& [family, key] : {std::pair{AddressFamily::IPv4, store_key::kGlobalIPv4},
                                      std::pair{AddressFamily::IPv6, store_key::kGlobalIPv6}}) {
        if (const std::optional<PrimaryPath> primary = primaryPathOf(snapshot, family, names))
            values.emplace(key, globalValue(snapshot, family, *primary));
    }
    return values;
}

bool isNetworkKey(std::string_view key) {
    return key == store_key::kGlobalIPv4 || key == store_key::kGlobalIPv6 ||
           key == store_key::kInterfaceList ||
           key.starts_with(std::string(store_key::kInterfaceList) + "/");
}

std::string subnetMaskText(uint8_t prefixLength) {
    const int length = std::min<int>(prefixLength, 32);
    const uint32_t mask = length == 0 ? 0 : ~uint32_t(0) << (32 - length);
    return std::to_string(mask >> 24) + "." + std::to_string((mask >> 16) & 0xff) + "." +
           std::to_string((mask >> 8) & 0xff) + "." + std::to_string(mask & 0xff);
}

}  // namespace quorvik::platform::system_configuration
