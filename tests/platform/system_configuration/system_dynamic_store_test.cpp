// The store of this machine: what it reads from the kernel and the files, and the changes of
// the files it hears. The files are the test's own (resolv.conf and machine-info in a
// temporary folder); the system bus is made absent, so the tests do not depend on the host's.
#include "platform/system_configuration/system_dynamic_store.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <net/if.h>
#include <pwd.h>
#include <unistd.h>

#include "../../support/scoped_environment.h"
#include "../../support/script_values.h"
#include "../../support/temp_folder.h"

namespace quorvik::platform::system_configuration {
namespace {

using quorvik::testing::record;
using quorvik::testing::text;
using quorvik::testing::texts;
using Keys = std::vector<std::string>;
namespace fs = std::filesystem;

void writeInPlace(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::trunc) << contents;
}

// As resolvconf and NetworkManager write: a new file renamed over the old one.
void replaceFile(const fs::path& path, const std::string& contents) {
    const fs::path next = path.string() + ".new";
    writeInPlace(next, contents);
    fs::rename(next, path);
}

// A field of a record value, or Null.
ScriptValue field(const std::optional<ScriptValue>& value, const char* label) {
    const ScriptRecord* fields = value ? value->record() : nullptr;
    const ScriptValue* found = fields ? fields->find(label) : nullptr;
    return found ? *found : ScriptValue();
}

class SystemDynamicStoreTest : public ::testing::Test {
  protected:
    SystemDynamicStoreTest() {
        environment_.set("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/quorvik-test-bus");
        writeInPlace(resolvConf_, "nameserver 192.0.2.53\nsearch example.org\n");
        writeInPlace(machineInfo_, "PRETTY_HOSTNAME=\"Test Bench\"\n");
    }

    void open(const fs::path& resolvConf) {
        store_ = openSystemDynamicStore(
            loop_, [this](std::string_view line) { logged_.emplace_back(line); },
            {.resolverConfiguration = resolvConf,
             .machineInfo = machineInfo_,
             .powerSupplies = powerSupplies_});
    }

    // Watches the keys and keeps each report with the DNS servers the store then has.
    void watch(const Keys& keys) {
        watch_ = store_->watch(keys, [this](const Keys& changed) {
            for (const std::string& key : changed)
                heard_.push_back(key);
        });
    }

    // Turns the loop until the key has been heard `count` times in all.
    bool heardTimes(const std::string& key, size_t count) {
        return loop_.iterateUntil(
            [&] { return size_t(std::count(heard_.begin(), heard_.end(), key)) >= count; });
    }

    std::optional<ScriptValue> servers() {
        return field(store_->value("State:/Network/Global/DNS"), "ServerAddresses");
    }

    quorvik::testing::ScopedEnvironment environment_;
    quorvik::testing::TempFolder folder_;
    const fs::path resolvConf_ = folder_.path() / "resolv.conf";
    const fs::path machineInfo_ = folder_.path() / "machine-info";
    const fs::path powerSupplies_ = folder_.path() / "power_supply";
    MainLoop loop_;
    std::vector<std::string> logged_;
    std::unique_ptr<DynamicStore> store_;
    DynamicStore::Watch watch_;
    std::vector<std::string> heard_;
};

TEST_F(SystemDynamicStoreTest, TheMachineAsItsKernelAndItsFilesHaveIt) {
    open(resolvConf_);
    EXPECT_TRUE(logged_.empty()) << "nothing is done before the first use";

    char hostName[256] = {};
    ASSERT_EQ(::gethostname(hostName, sizeof hostName - 1), 0);
    EXPECT_EQ(store_->value("Setup:/System"),
              record({{"HostName", text(hostName)}, {"ComputerName", text("Test Bench")}}));
    EXPECT_EQ(store_->value("State:/Network/Global/DNS"),
              record({{"ServerAddresses", texts({"192.0.2.53"})},
                      {"SearchDomains", texts({"example.org"})}}));

    const std::optional<ScriptValue> user = store_->value("State:/Users/ConsoleUser");
    EXPECT_EQ(field(user, "UID"), ScriptValue::ofInteger(int32_t(::getuid())));
    EXPECT_EQ(field(user, "GID"), ScriptValue::ofInteger(int32_t(::getgid())));
    if (const passwd* entry = ::getpwuid(::getuid())) {
        EXPECT_EQ(field(user, "Name"), text(entry->pw_name));
    }

    // The interfaces as the C library lists them.
    std::set<std::string> expected;
    if (struct if_nameindex* names = ::if_nameindex()) {
        for (const struct if_nameindex* each = names; each->if_index != 0; ++each)
            expected.insert(each->if_name);
        ::if_freenameindex(names);
    }
    std::set<std::string> listed;
    const ScriptValue interfaces = field(store_->value("State:/Network/Interface"), "Interfaces");
    ASSERT_TRUE(interfaces.list());
    for (const ScriptValue& name : *interfaces.list())
        listed.insert(*name.text());
    EXPECT_EQ(listed, expected);

    // Without a system bus the host name and the batteries are still read; only what
    // hostnamed and UPower announce is missed.
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_TRUE(logged_[0].starts_with("no system bus (")) << logged_[0];
    EXPECT_TRUE(logged_[0].ends_with("): what systemd-hostnamed and UPower announce is not heard"));
}

TEST_F(SystemDynamicStoreTest, MissingFilesMeanNoValueAndNoPrettyName) {
    fs::remove(machineInfo_);
    open(folder_.path() / "absent.conf");
    EXPECT_EQ(store_->value("State:/Network/Global/DNS"), std::nullopt);
    EXPECT_EQ(field(store_->value("Setup:/System"), "ComputerName"),
              field(store_->value("Setup:/System"), "HostName"));
}

TEST_F(SystemDynamicStoreTest, ChangesOfTheFilesAreHeard) {
    open(resolvConf_);
    watch({"State:/Network/Global/DNS", "Setup:/System"});

    replaceFile(resolvConf_, "nameserver 192.0.2.54\n");
    ASSERT_TRUE(heardTimes("State:/Network/Global/DNS", 1));
    EXPECT_EQ(servers(), texts({"192.0.2.54"}));

    writeInPlace(resolvConf_, "nameserver 192.0.2.55\nnameserver 192.0.2.56\n");
    ASSERT_TRUE(heardTimes("State:/Network/Global/DNS", 2));
    EXPECT_EQ(servers(), texts({"192.0.2.55", "192.0.2.56"}));

    fs::remove(resolvConf_);
    ASSERT_TRUE(heardTimes("State:/Network/Global/DNS", 3));
    EXPECT_EQ(store_->value("State:/Network/Global/DNS"), std::nullopt);
    writeInPlace(resolvConf_, "nameserver 192.0.2.57\n");
    ASSERT_TRUE(heardTimes("State:/Network/Global/DNS", 4));
    EXPECT_EQ(servers(), texts({"192.0.2.57"}));

    writeInPlace(machineInfo_, "PRETTY_HOSTNAME=Renamed\n");
    ASSERT_TRUE(heardTimes("Setup:/System", 1));
    EXPECT_EQ(field(store_->value("Setup:/System"), "ComputerName"), text("Renamed"));
}

TEST_F(SystemDynamicStoreTest, ALinkIsFollowedWhereverItLeads) {
    // As systemd-resolved sets it up: the configuration is a link into another folder.
    const fs::path run = folder_.path() / "run";
    fs::create_directory(run);
    writeInPlace(run / "stub-resolv.conf", "nameserver 127.0.0.53\n");
    writeInPlace(run / "resolv.conf", "nameserver 198.51.100.1\n");
    const fs::path link = folder_.path() / "linked-resolv.conf";
    fs::create_symlink(run / "stub-resolv.conf", link);
    open(link);
    watch({"State:/Network/Global/DNS"});
    EXPECT_EQ(servers(), texts({"127.0.0.53"}));

    // The file it leads to changes.
    writeInPlace(run / "stub-resolv.conf", "nameserver 127.0.0.54\n");
    ASSERT_TRUE(heardTimes("State:/Network/Global/DNS", 1));
    EXPECT_EQ(servers(), texts({"127.0.0.54"}));

    // The link is pointed elsewhere, and then that file changes.
    const fs::path newLink = folder_.path() / "new-link";
    fs::create_symlink(run / "resolv.conf", newLink);
    fs::rename(newLink, link);
    ASSERT_TRUE(heardTimes("State:/Network/Global/DNS", 2));
    EXPECT_EQ(servers(), texts({"198.51.100.1"}));
    writeInPlace(run / "resolv.conf", "nameserver 198.51.100.2\n");
    ASSERT_TRUE(heardTimes("State:/Network/Global/DNS", 3));
    EXPECT_EQ(servers(), texts({"198.51.100.2"}));
}

TEST_F(SystemDynamicStoreTest, BatteriesAsTheKernelDescribesThem) {
    // A laptop's supplies as sysfs shows them, with a wireless mouse's battery beside.
    const std::pair<const char*, std::vector<std::pair<const char*, const char*>>> supplies[] = {
        {"AC", {{"type", "Mains\n"}, {"online", "1\n"}}},
        {"BAT0",
         {{"type", "Battery\n"},
          {"status", "Charging\n"},
          {"present", "1\n"},
          {"capacity", "57\n"},
          {"energy_now", "28500000\n"},
          {"energy_full", "50000000\n"}}},
        {"hidpp_battery_0", {{"type", "Battery\n"}, {"scope", "Device\n"}, {"capacity", "90\n"}}},
    };
    for (const auto& [name, attributes] : supplies) {
        fs::create_directories(powerSupplies_ / name);
        for (const auto& [attribute, contents] : attributes)
            writeInPlace(powerSupplies_ / name / attribute, contents);
    }
    open(resolvConf_);
    EXPECT_EQ(store_->value("State:/IOKit/PowerSources/InternalBattery-0"),
              record({{"Name", text("InternalBattery-0")},
                      {"Type", text("InternalBattery")},
                      {"Transport Type", text("Internal")},
                      {"Is Present", ScriptValue::ofBoolean(true)},
                      {"Is Charging", ScriptValue::ofBoolean(true)},
                      {"Is Charged", ScriptValue::ofBoolean(false)},
                      {"Current Capacity", ScriptValue::ofInteger(57)},
                      {"Max Capacity", ScriptValue::ofInteger(100)},
                      {"Power Source State", text("AC Power")}}));
    EXPECT_EQ(store_->value("State:/IOKit/PowerSources/InternalBattery-1"), std::nullopt);
}

}  // namespace
}  // namespace quorvik::platform::system_configuration
