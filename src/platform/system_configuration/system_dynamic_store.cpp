#include "platform/system_configuration/system_dynamic_store.h"

#include <chrono>

#include "platform/private_bus_connection.h"
#include "platform/system_configuration/file_change_watch.h"
#include "platform/system_configuration/netlink_change_watch.h"
#include "platform/system_configuration/network_keys.h"
#include "platform/system_configuration/periodic_check.h"
#include "platform/system_configuration/power_sources.h"
#include "platform/system_configuration/properties_changed_watch.h"
#include "platform/system_configuration/system_readers.h"

namespace quorvik::platform::system_configuration {

namespace {

// Batteries charge and drain slowly, and the kernel announces little of it: without UPower
// (or between its announcements) they are read again this often.
constexpr std::chrono::seconds kPowerSourceCheckInterval(60);

const AnnouncingService kHostnamed{.busName = "org.freedesktop.hostname1",
                                   .objectPath = "/org/freedesktop/hostname1",
                                   .interface = "org.freedesktop.hostname1"};
// Any of its devices: the batteries, the line power, the display device that sums them up.
const AnnouncingService kUPower{.busName = "org.freedesktop.UPower",
                                .objectPath = "",
                                .interface = "org.freedesktop.UPower.Device"};

// The system bus, connected to when a group first asks for it and shared from then on.
class SharedSystemBus {
  public:
    explicit SharedSystemBus(core::SystemLog log) : log_(std::move(log)) {}

    // The watch of the service's announcements; none when there is no bus, which is logged
    // the first time.
    std::unique_ptr<ChangeSource> watch(const AnnouncingService& service,
                                        std::function<void()> changed) {
        if (!tried_) {
            tried_ = true;
            auto connected = connectPrivatelyToBus(G_BUS_TYPE_SYSTEM);
            if (connected) {
                bus_ = std::move(*connected);
            } else if (log_) {
                log_("no system bus (" + connected.error().message +
                     "): what systemd-hostnamed and UPower announce is not heard");
            }
        }
        if (!bus_) return nullptr;
        return std::make_unique<PropertiesChangedWatch>(bus_.get(), service, std::move(changed));
    }

  private:
    core::SystemLog log_;
    bool tried_ = false;
    GObjectPointer<GDBusConnection> bus_;
};

// The sources that there are.
ChangeSources sourcesOf(std::unique_ptr<ChangeSource> first,
                        std::unique_ptr<ChangeSource> second = nullptr) {
    ChangeSources sources;
    for (std::unique_ptr<ChangeSource>* source : {&first, &second}) {
        if (*source) sources.push_back(std::move(*source));
    }
    return sources;
}

}  // namespace

std::unique_ptr<DynamicStore> openSystemDynamicStore(MainLoop& loop, core::SystemLog log,
                                                     SystemFilePaths paths) {
    auto bus = std::make_shared<SharedSystemBus>(log);
    std::vector<KeyGroup> groups;
    groups.push_back({
        .name = "host name",
        .owns = [](std::string_view key) { return key == store_key::kSystem; },
        .read = [path = paths.machineInfo] { return readHostKeys(path); },
        .watchChanges =
            [bus, log, path = paths.machineInfo](const std::function<void()>& changed) {
                return sourcesOf(std::make_unique<FileChangeWatch>(path, changed, log),
                                 bus->watch(kHostnamed, changed));
            },
    });
    groups.push_back({
        .name = "network",
        .owns = isNetworkKey,
        .read = readNetworkKeys,
        .watchChanges =
            [&loop, log](std::function<void()> changed) {
                return sourcesOf(
                    std::make_unique<NetlinkChangeWatch>(loop, std::move(changed), log));
            },
    });
    groups.push_back({
        .name = "DNS",
        .owns = [](std::string_view key) { return key == store_key::kGlobalDNS; },
        .read = [path = paths.resolverConfiguration] { return readDnsKeys(path); },
        .watchChanges =
            [log, path = paths.resolverConfiguration](std::function<void()> changed) {
                return sourcesOf(std::make_unique<FileChangeWatch>(path, std::move(changed), log));
            },
    });
    // The user a program runs as does not change while it runs.
    groups.push_back({
        .name = "console user",
        .owns = [](std::string_view key) { return key == store_key::kConsoleUser; },
        .read = readConsoleUserKeys,
    });
    groups.push_back({
        .name = "power source",
        .owns = isPowerSourceKey,
        .read = [path = paths.powerSupplies] { return readPowerSourceKeys(path); },
        .watchChanges =
            [bus, &loop](const std::function<void()>& changed) {
                return sourcesOf(
                    std::make_unique<PeriodicCheck>(loop, kPowerSourceCheckInterval, changed),
                    bus->watch(kUPower, changed));
            },
    });
    return std::make_unique<DynamicStore>(std::move(groups), std::move(log));
}

}  // namespace quorvik::platform::system_configuration
