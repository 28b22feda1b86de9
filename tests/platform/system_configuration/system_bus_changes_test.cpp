// Changes announced on the system bus: stand-ins own the names of systemd-hostnamed and
// UPower on a bus of the test's own (dbus-run-session), which the store takes for the system
// bus. What the stand-ins announce makes the store read the system again, which a value set
// by hand shows: it gives way to what the system has.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "../../support/scoped_environment.h"
#include "../../support/script_values.h"
#include "../../support/temp_folder.h"
#include "platform/glib_handles.h"
#include "platform/system_configuration/system_dynamic_store.h"

namespace quorvik::platform::system_configuration {
namespace {

using namespace std::chrono_literals;
using quorvik::testing::record;
using quorvik::testing::text;
using Keys = std::vector<std::string>;

GObjectPointer<GDBusConnection> connectToSessionBus() {
    const TextPointer address{
        g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)};
    if (!address) return nullptr;
    return GObjectPointer<GDBusConnection>{g_dbus_connection_new_for_address_sync(
        address.get(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr)};
}

// A service's announcement that properties of one of its objects changed.
struct Announcement {
    const char* path;
    const char* interface;
};

class SystemBusChangesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (!session) GTEST_SKIP() << "needs a session bus: run under dbus-run-session";
        environment_.set("DBUS_SYSTEM_BUS_ADDRESS", session);
        services_ = connectToSessionBus();
        ASSERT_TRUE(services_);
        for (const char* name : {"org.freedesktop.hostname1", "org.freedesktop.UPower"})
            own(name);
        const std::filesystem::path battery = folder_.path() / "power_supply" / "BAT0";
        std::filesystem::create_directories(battery);
        std::ofstream(battery / "type") << "Battery\n";
        std::ofstream(battery / "capacity") << "80\n";
        store_ = openSystemDynamicStore(
            loop_, [this](std::string_view line) { logged_.emplace_back(line); },
            {.resolverConfiguration = folder_.path() / "resolv.conf",
             .machineInfo = folder_.path() / "machine-info",
             .powerSupplies = folder_.path() / "power_supply"});
    }

    void own(const char* name) {
        bool owned = false;
        ownerships_.emplace_back(g_bus_own_name_on_connection(
            services_.get(), name, G_BUS_NAME_OWNER_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, gpointer flag) { *static_cast<bool*>(flag) = true; },
            nullptr, &owned, nullptr));
        ASSERT_TRUE(loop_.iterateUntil([&] { return owned; })) << name;
    }

    void announce(const Announcement& announcement) {
        GVariantBuilder changed;
        g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&changed, "{sv}", "Anything", g_variant_new_string("ignored"));
        g_dbus_connection_emit_signal(
            services_.get(), nullptr, announcement.path, "org.freedesktop.DBus.Properties",
            "PropertiesChanged",
            g_variant_new("(sa{sv}as)", announcement.interface, &changed, nullptr), nullptr);
        g_dbus_connection_flush_sync(services_.get(), nullptr, nullptr);
    }

    // Sets the key by hand, then has the service announce until the store has read the
    // system's value again; the store's connection is its own, so its subscription has no
    // known moment to be in effect. Answers what the handler heard.
    Keys setByHandUntilAnnounced(const char* key, const Announcement& announcement) {
        const std::optional<ScriptValue> real = store_->value(key);
        EXPECT_TRUE(real) << key;
        Keys heard;
        DynamicStore::Watch watch = store_->watch({key}, [&](const Keys& changed) {
            heard.insert(heard.end(), changed.begin(), changed.end());
        });
        store_->setByHand(key, record({{"Set", text("by hand")}}));
        for (int attempt = 0; attempt < 50 && store_->value(key) != real; ++attempt) {
            announce(announcement);
            loop_.iterateUntil([&] { return store_->value(key) == real; }, 100ms);
        }
        EXPECT_EQ(store_->value(key), real) << key;
        return heard;
    }

    quorvik::testing::ScopedEnvironment environment_;
    quorvik::testing::TempFolder folder_;
    MainLoop loop_;
    GObjectPointer<GDBusConnection> services_;
    std::vector<BusNameOwnership> ownerships_;
    std::vector<std::string> logged_;
    std::unique_ptr<DynamicStore> store_;
};

TEST_F(SystemBusChangesTest, HostnamedsAnnouncementReadsTheHostNamesAgain) {
    const char* key = "Setup:/System";
    EXPECT_EQ(
        setByHandUntilAnnounced(key, {"/org/freedesktop/hostname1", "org.freedesktop.hostname1"}),
        (Keys{key, key}));
    EXPECT_EQ(logged_, Keys{});
}

TEST_F(SystemBusChangesTest, UPowersAnnouncementForAnyDeviceReadsTheBatteriesAgain) {
    const char* key = "State:/IOKit/PowerSources/InternalBattery-0";
    EXPECT_EQ(setByHandUntilAnnounced(key, {"/org/freedesktop/UPower/devices/battery_BAT0",
                                            "org.freedesktop.UPower.Device"}),
              (Keys{key, key}));
    EXPECT_EQ(logged_, Keys{});
}

}  // namespace
}  // namespace quorvik::platform::system_configuration
