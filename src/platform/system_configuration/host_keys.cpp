#include "platform/system_configuration/host_keys.h"

#include <limits>
#include <vector>

#include "platform/system_configuration/store_keys.h"

namespace quorvik::platform::system_configuration {

namespace {

// An id as a script reads it: an integer where it fits one (ids above 2^31 do exist).
ScriptValue idValue(int64_t id) {
    if (id >= std::numeric_limits<int32_t>::min() && id <= std::numeric_limits<int32_t>::max())
        return ScriptValue::ofInteger(int32_t(id));
    return ScriptValue::ofInt64(id);
}

}  // namespace

ScriptValue systemValue(std::string_view hostName, const std::optional<std::string>& prettyName) {
    ScriptRecord record;
    record.set("HostName", ScriptValue::ofText(std::string(hostName)));
    record.set("ComputerName",
               ScriptValue::ofText(prettyName ? *prettyName : std::string(hostName)));
    return ScriptValue::ofRecord(std::move(record));
}

ScriptValue dnsValue(const ResolverConfiguration& configuration) {
    ScriptRecord record;
    record.set("ServerAddresses", textListValue(configuration.servers));
    record.set("SearchDomains", textListValue(configuration.searchDomains));
    return ScriptValue::ofRecord(std::move(record));
}

ScriptValue consoleUserValue(const UserIdentity& user) {
    ScriptRecord record;
    record.set("Name", ScriptValue::ofText(user.name));
    record.set("UID", idValue(user.userId));
    record.set("GID", idValue(user.groupId));
    return ScriptValue::ofRecord(std::move(record));
}

}  // namespace quorvik::platform::system_configuration
