// The host's files the store reads: resolv.conf and machine-info, and the records made of
// them.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "../../support/script_values.h"
#include "platform/system_configuration/host_keys.h"
#include "platform/system_configuration/machine_info.h"
#include "platform/system_configuration/resolver_configuration.h"

namespace quorvik::platform::system_configuration {
namespace {

using quorvik::testing::record;
using quorvik::testing::text;

TEST(ResolverConfigurationTest, ServersAndSearchDomains) {
    struct Case {
        const char* what;
        const char* text;
        ResolverConfiguration expected;
    };
    const Case cases[] = {
        {"systemd-resolved's stub file",
         "# This is /run/systemd/resolve/stub-resolv.conf managed by man:systemd-resolved(8).\n"
         "nameserver 127.0.0.53\noptions edns0 trust-ad\nsearch lan example.org\n",
         {{"127.0.0.53"}, {"lan", "example.org"}}},
        {"servers of both families in order, tabs, a scoped address, no final line break",
         "nameserver\t192.0.2.53\nnameserver 2001:db8::53\nnameserver fe80::1%eth0",
         {{"192.0.2.53", "2001:db8::53", "fe80::1%eth0"}, {}}},
        {"comments, a comment after an address, carriage returns",
         "; old\n#nameserver 10.0.0.1\nnameserver 10.0.0.2 # the router\r\n",
         {{"10.0.0.2"}, {}}},
        {"the last of search and domain wins",
         "search a.example b.example\ndomain c.example\n",
         {{}, {"c.example"}}},
        {"domain, then search",
         "domain c.example\nsearch a.example b.example\n",
         {{}, {"a.example", "b.example"}}},
        {"keywords without values, unknown and glued keywords",
         "nameserver\nsearch\nsortlist 10.0.0.0\nnameserver10.0.0.1\n   nameserver 10.0.0.3\n",
         {{"10.0.0.3"}, {}}},
        {"an empty file", "", {}},
    };
    for (const Case& row : cases)
        EXPECT_EQ(readResolverConfiguration(row.text), row.expected) << row.what;
}

TEST(MachineInfoTest, ThePrettyHostName) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"PRETTY_HOSTNAME=Workshop\n", "Workshop"},
        {"ICON_NAME=computer-laptop\nPRETTY_HOSTNAME=\"Lennart's Laptop\"\nCHASSIS=laptop\n",
         "Lennart's Laptop"},
        {"PRETTY_HOSTNAME='Say \"hi\"'", "Say \"hi\""},
        {"PRETTY_HOSTNAME=\"A \\\"quoted\\\" \\\\ name\"", "A \"quoted\" \\ name"},
        {"  PRETTY_HOSTNAME = Spaced  \n", "Spaced"},
        {"PRETTY_HOSTNAME=First\nPRETTY_HOSTNAME=Second\n", "Second"},
        {"# PRETTY_HOSTNAME=Commented\n", std::nullopt},
        {"PRETTY_HOSTNAME=\n", std::nullopt},
        {"PRETTY_HOSTNAME_X=Other\nXPRETTY_HOSTNAME=Other\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& row : cases)
        EXPECT_EQ(prettyHostNameOf(row.text), row.expected) << row.text;
}

TEST(HostKeysTest, TheComputerNameFallsBackToTheHostName) {
    EXPECT_EQ(systemValue("vm", "Work Station"),
              record({{"HostName", text("vm")}, {"ComputerName", text("Work Station")}}));
    EXPECT_EQ(systemValue("vm", std::nullopt),
              record({{"HostName", text("vm")}, {"ComputerName", text("vm")}}));
}

TEST(HostKeysTest, IdsBeyondIntegersStayExact) {
    const ScriptValue user = consoleUserValue({"nobody", 4294967294, 65534});
    EXPECT_EQ(user.record()->find("UID")->number()->asInt64(), 4294967294);
    EXPECT_EQ(user.record()->find("GID")->number()->kind(), NumberKind::Int32);
}

}  // namespace
}  // namespace quorvik::platform::system_configuration
