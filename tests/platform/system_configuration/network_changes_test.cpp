// Changes of the network heard over rtnetlink, made for real with ip(8) in a network
// namespace of the test's own (in_own_network.sh starts it there).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <net/if.h>

#include "../../support/scoped_environment.h"
#include "../../support/script_values.h"
#include "../../support/temp_folder.h"
#include "platform/system_configuration/system_dynamic_store.h"

namespace quorvik::platform::system_configuration {
namespace {

using quorvik::testing::integer;
using quorvik::testing::list;
using quorvik::testing::record;
using quorvik::testing::text;
using quorvik::testing::texts;
using Keys = std::vector<std::string>;

constexpr const char* kGlobalIPv4 = "State:/Network/Global/IPv4";
constexpr const char* kGlobalIPv6 = "State:/Network/Global/IPv6";
constexpr const char* kV0IPv4 = "State:/Network/Interface/v0/IPv4";

// Whether the process has a network of its own: a new namespace holds the loopback alone.
bool inANetworkOfItsOwn() {
    struct if_nameindex* names = ::if_nameindex();
    if (!names) return false;
    const bool loopbackAlone =
        names[0].if_index != 0 && std::string(names[0].if_name) == "lo" && names[1].if_index == 0;
    ::if_freenameindex(names);
    return loopbackAlone && std::system("ip -V >/dev/null 2>&1") == 0;
}

void ip(const std::string& arguments) {
    ASSERT_EQ(std::system(("ip " + arguments).c_str()), 0) << "ip " << arguments;
}

ScriptValue global(const char* interface, const char* router,
                   std::initializer_list<const char*> addresses) {
    return record({{"PrimaryInterface", text(interface)},
                   {"Router", text(router)},
                   {"Addresses", texts(addresses)}});
}

class NetworkChangesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!inANetworkOfItsOwn())
            GTEST_SKIP() << "needs a network namespace of its own and ip(8): run under "
                            "in_own_network.sh";
        environment_.set("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/quorvik-test-bus");
        store_ = openSystemDynamicStore(loop_, [](std::string_view) {},
                                        {.resolverConfiguration = folder_.path() / "resolv.conf",
                                         .machineInfo = folder_.path() / "machine-info"});
        watch_ = store_->watch({kGlobalIPv4, kGlobalIPv6, kV0IPv4, "State:/Network/Interface"},
                               [this](const Keys& changed) {
                                   heard_.insert(heard_.end(), changed.begin(), changed.end());
                               });
        ip("link set lo up");
    }

    // Turns the loop until the key has the value (none: no value), and says whether it came.
    bool becomes(const char* key, const std::optional<ScriptValue>& expected) {
        return loop_.iterateUntil([&] { return store_->value(key) == expected; });
    }
    bool wasHeard(const char* key) const {
        return std::find(heard_.begin(), heard_.end(), key) != heard_.end();
    }

    quorvik::testing::ScopedEnvironment environment_;
    quorvik::testing::TempFolder folder_;
    MainLoop loop_;
    std::unique_ptr<DynamicStore> store_;
    DynamicStore::Watch watch_;
    std::vector<std::string> heard_;
};

TEST_F(NetworkChangesTest, InterfacesAddressesAndRoutesComingAndGoing) {
    EXPECT_EQ(store_->value(kGlobalIPv4), std::nullopt);
    ip("link add v0 type veth peer name v1");
    ip("link set v0 up");
    ip("link set v1 up");
    ASSERT_TRUE(
        becomes("State:/Network/Interface", record({{"Interfaces", texts({"lo", "v1", "v0"})}})));

    ip("addr add 10.7.0.2/24 dev v0");
    ASSERT_TRUE(becomes(kV0IPv4, record({{"Addresses", texts({"10.7.0.2"})},
                                         {"SubnetMasks", texts({"255.255.255.0"})}})));
    EXPECT_TRUE(wasHeard(kV0IPv4));

    // A change to keys nobody watches reports nothing: only v0's key is heard here.
    heard_.clear();
    ip("addr add 10.9.0.5/24 dev v1");
    ip("addr add 10.7.0.3/24 dev v0");
    ASSERT_TRUE(
        becomes(kV0IPv4, record({{"Addresses", texts({"10.7.0.2", "10.7.0.3"})},
                                 {"SubnetMasks", texts({"255.255.255.0", "255.255.255.0"})}})));
    EXPECT_EQ(heard_, Keys{kV0IPv4});

    ip("route add default via 10.7.0.1 dev v0 metric 100");
    ASSERT_TRUE(becomes(kGlobalIPv4, global("v0", "10.7.0.1", {"10.7.0.2", "10.7.0.3"})));

    // A second way out with a lower metric takes over, and gives way again when it goes.
    ip("link add w0 type veth peer name w1");
    ip("link set w0 up");
    ip("link set w1 up");
    ip("addr add 10.8.0.2/24 dev w0");
    ip("route add default via 10.8.0.1 dev w0 metric 50");
    ASSERT_TRUE(becomes(kGlobalIPv4, global("w0", "10.8.0.1", {"10.8.0.2"})));
    ip("route del default via 10.8.0.1 dev w0");
    ASSERT_TRUE(becomes(kGlobalIPv4, global("v0", "10.7.0.1", {"10.7.0.2", "10.7.0.3"})));

    ip("-6 addr add fd07::2/64 dev v0 nodad");
    ip("-6 route add default via fd07::1 dev v0");
    ASSERT_TRUE(becomes(kGlobalIPv6, global("v0", "fd07::1", {"fd07::2"})));

    // The interface goes, and its addresses and routes with it.
    heard_.clear();
    ip("link del v0");
    ASSERT_TRUE(becomes(kGlobalIPv4, std::nullopt));
    ASSERT_TRUE(becomes(kGlobalIPv6, std::nullopt));
    ASSERT_TRUE(becomes(kV0IPv4, std::nullopt));
    EXPECT_TRUE(wasHeard(kGlobalIPv4) && wasHeard(kGlobalIPv6) && wasHeard(kV0IPv4));
}

}  // namespace
}  // namespace quorvik::platform::system_configuration
