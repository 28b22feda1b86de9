#include "platform/system_configuration/system_readers.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "platform/system_configuration/host_keys.h"
#include "platform/system_configuration/machine_info.h"
#include "platform/system_configuration/network_keys.h"
#include "platform/system_configuration/power_sources.h"
#include "platform/system_configuration/resolver_configuration.h"
#include "platform/system_configuration/route_netlink_socket.h"

namespace quorvik::platform::system_configuration {

namespace {

// The whole file; none when it cannot be read (most often: it does not exist).
std::optional<std::string> fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return std::move(text).str();
}

// A power supply's attribute: the file's text without its line break; empty when absent.
std::string attributeText(const std::filesystem::path& supply, const char* attribute) {
    std::string text = fileText(supply / attribute).value_or("");
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::optional<int64_t> attributeNumber(const std::filesystem::path& supply, const char* attribute) {
    const std::string text = attributeText(supply, attribute);
    int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

std::optional<bool> attributeFlag(const std::filesystem::path& supply, const char* attribute) {
    const std::optional<int64_t> number = attributeNumber(supply, attribute);
    if (!number) return std::nullopt;
    return *number != 0;
}

PowerSupply readPowerSupply(const std::filesystem::path& folder) {
    return {.name = folder.filename().string(),
            .type = attributeText(folder, "type"),
            .scope = attributeText(folder, "scope"),
            .status = attributeText(folder, "status"),
            .present = attributeFlag(folder, "present"),
            .online = attributeFlag(folder, "online"),
            .capacity = attributeNumber(folder, "capacity"),
            .energyNow = attributeNumber(folder, "energy_now"),
            .energyFull = attributeNumber(folder, "energy_full"),
            .chargeNow = attributeNumber(folder, "charge_now"),
            .chargeFull = attributeNumber(folder, "charge_full")};
}

}  // namespace

Result<KeyValues> readHostKeys(const std::string& machineInfoPath) {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return fail(std::string("cannot read the host name: ") + std::strerror(errno));
    std::optional<std::string> prettyName;
    if (const std::optional<std::string> machineInfo = fileText(machineInfoPath))
        prettyName = prettyHostNameOf(*machineInfo);
    KeyValues values;
    values.emplace(store_key::kSystem, systemValue(name, prettyName));
    return values;
}

Result<KeyValues> readNetworkKeys() {
    RouteNetlinkSocket socket = TRY(RouteNetlinkSocket::open());
    return networkKeyValues(TRY(readNetworkSnapshot(socket)));
}

Result<KeyValues> readDnsKeys(const std::string& resolverConfigurationPath) {
    KeyValues values;
    if (const std::optional<std::string> text = fileText(resolverConfigurationPath))
        values.emplace(store_key::kGlobalDNS, dnsValue(readResolverConfiguration(*text)));
    return values;
}

Result<KeyValues> readConsoleUserKeys() {
    const uid_t userId = ::getuid();
    UserIdentity user{.name = std::to_string(userId), .userId = userId, .groupId = ::getgid()};
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(userId, &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (found && found->pw_name) user.name = found->pw_name;
    KeyValues values;
    values.emplace(store_key::kConsoleUser, consoleUserValue(user));
    return values;
}

Result<KeyValues> readPowerSourceKeys(const std::string& powerSupplyFolder) {
    std::error_code error;
    std::vector<std::filesystem::path> folders;
    for (std::filesystem::directory_iterator entry(powerSupplyFolder, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
        folders.push_back(entry->path());
    // The batteries are numbered in the order of their names.
    std::sort(folders.begin(), folders.end());
    std::vector<PowerSupply> supplies;
    for (const std::filesystem::path& folder : folders)
        supplies.push_back(readPowerSupply(folder));
    return powerSourceKeyValues(supplies);
}

}  // namespace quorvik::platform::system_configuration
