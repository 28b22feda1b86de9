// The keys of the dynamic store and how their values are held. A key's value is a record
// laid out as scripts know it (see docs/script-host.md); a key without a value is absent.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/value/script_value.h"

namespace quorvik::platform::system_configuration {

// Values by key, in the keys' order.
using KeyValues = std::map<std::string, ScriptValue, std::less<>>;

namespace store_key {

inline constexpr std::string_view kSystem = "Setup:/System";
inline constexpr std::string_view kGlobalIPv4 = "State:/Network/Global/IPv4";
inline constexpr std::string_view kGlobalIPv6 = "State:/Network/Global/IPv6";
inline constexpr std::string_view kGlobalDNS = "State:/Network/Global/DNS";
inline constexpr std::string_view kInterfaceList = "State:/Network/Interface";
inline constexpr std::string_view kConsoleUser = "State:/Users/ConsoleUser";

// "State:/Network/Interface/NAME/IPv4" and ".../IPv6".
inline std::string interfaceIPv4(std::string_view interfaceName) {
    return std::string(kInterfaceList) + "/" + std::string(interfaceName) + "/IPv4";
}
inline std::string interfaceIPv6(std::string_view interfaceName) {
    return std::string(kInterfaceList) + "/" + std::string(interfaceName) + "/IPv6";
}

}  // namespace store_key

// A list of texts, as the keys' records hold addresses and names.
inline ScriptValue textListValue(const std::vector<std::string>& texts) {
    ScriptList list;
    for (const std::string& text : texts)
        list.push_back(ScriptValue::ofText(text));
    return ScriptValue::ofList(std::move(list));
}

}  // namespace quorvik::platform::system_configuration
