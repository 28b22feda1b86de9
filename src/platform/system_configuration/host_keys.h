// The keys of the machine and of its user:
//   Setup:/System               {HostName, ComputerName}
//   State:/Network/Global/DNS   {ServerAddresses, SearchDomains}
//   State:/Users/ConsoleUser    {Name, UID, GID}
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/value/script_value.h"
#include "platform/system_configuration/resolver_configuration.h"

namespace quorvik::platform::system_configuration {

// ComputerName is the pretty host name, or the host name where the machine has none.
ScriptValue systemValue(std::string_view hostName, const std::optional<std::string>& prettyName);

ScriptValue dnsValue(const ResolverConfiguration& configuration);

struct UserIdentity {
    std::string name{};
    int64_t userId = 0;
    int64_t groupId = 0;
};
ScriptValue consoleUserValue(const UserIdentity& user);

}  // namespace quorvik::platform::system_configuration
