// The rtnetlink reader: dumps recorded from real kernels (tests/fixtures/netlink), and
// messages made by hand for what the kernel rarely or never sends.
#include "platform/system_configuration/netlink_messages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <linux/if.h>
#include <linux/if_addr.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include "network_printing.h"

namespace quorvik::platform::system_configuration {
namespace {

using Bytes = std::vector<std::byte>;

Bytes recording(const std::string& name) {
    std::ifstream file(std::string(QUORVIK_TEST_FIXTURES) + "/netlink/" + name, std::ios::binary);
    const std::vector<char> chars{std::istreambuf_iterator<char>(file), {}};
    Bytes bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

NetlinkReading readRecording(const std::string& name) {
    const Bytes bytes = recording(name);
    EXPECT_FALSE(bytes.empty()) << name << " is missing";
    Result<NetlinkReading> reading = readNetlinkMessages(bytes);
    EXPECT_TRUE(reading.ok()) << name << ": " << (reading ? "" : reading.error().message);
    if (!reading) return {};
    EXPECT_TRUE(reading->done) << name;
    EXPECT_FALSE(reading->interrupted) << name;
    EXPECT_EQ(reading->errorNumber, 0) << name;
    return std::move(reading).value();
}

uint32_t indexOf(const std::vector<NetworkInterface>& interfaces, const std::string& name) {
    const auto found =
        std::find_if(interfaces.begin(), interfaces.end(),
                     [&](const NetworkInterface& each) { return each.name == name; });
    return found == interfaces.end() ? 0 : found->index;
}

// The main table's default routes of a family, in the dump's order.
std::vector<Route> defaultRoutes(const std::vector<Route>& routes, AddressFamily family) {
    std::vector<Route> found;
    std::copy_if(routes.begin(), routes.end(), std::back_inserter(found), [&](const Route& route) {
        return route.family == family && route.destinationLength == 0;
    });
    return found;
}

TEST(NetlinkRecordingsTest, TheMachineAsItsKernelDumpedIt) {
    const std::vector<NetworkInterface> interfaces =
        readRecording("machine/links.bin").items.interfaces;
    std::vector<std::string> names;
    for (const NetworkInterface& interface : interfaces)
        names.push_back(interface.name);
    EXPECT_EQ(names, (std::vector<std::string>{"lo", "ifb0", "ifb1", "eth0"}));
    ASSERT_EQ(interfaces.size(), 4u);
    EXPECT_EQ(interfaces[0].index, 1u);
    EXPECT_TRUE(interfaces[0].flags & IFF_LOOPBACK);
    EXPECT_TRUE(interfaces[3].flags & IFF_UP);
    EXPECT_FALSE(interfaces[1].flags & IFF_UP);
    const uint32_t eth0 = indexOf(interfaces, "eth0");

    const std::vector<InterfaceAddress> expectedAddresses = {
        {AddressFamily::IPv4, 1, "127.0.0.1", 8, RT_SCOPE_HOST, IFA_F_PERMANENT},
        {AddressFamily::IPv4, eth0, "192.0.2.2", 24, RT_SCOPE_UNIVERSE, IFA_F_PERMANENT},
        {AddressFamily::IPv6, 1, "::1", 128, RT_SCOPE_HOST, IFA_F_PERMANENT},
        {AddressFamily::IPv6, eth0, "fd00::2", 64, RT_SCOPE_UNIVERSE,
         IFA_F_PERMANENT | IFA_F_NODAD},
        {AddressFamily::IPv6, eth0, "fe80::fc:ff:fe00:1", 64, RT_SCOPE_LINK, IFA_F_PERMANENT},
    };
    EXPECT_EQ(readRecording("machine/addresses.bin").items.addresses, expectedAddresses);

    const std::vector<Route> routes = readRecording("machine/routes.bin").items.routes;
    const std::vector<Route> ipv4 = defaultRoutes(routes, AddressFamily::IPv4);
    ASSERT_EQ(ipv4.size(), 1u);
    EXPECT_EQ(ipv4[0].table, uint32_t(RT_TABLE_MAIN));
    EXPECT_EQ(ipv4[0].type, RTN_UNICAST);
    EXPECT_EQ(ipv4[0].nextHops, (std::vector<NextHop>{{eth0, "192.0.2.1", 0}}));
    const std::vector<Route> ipv6 = defaultRoutes(routes, AddressFamily::IPv6);
    ASSERT_EQ(ipv6.size(), 1u);
    EXPECT_EQ(ipv6[0].metric, 1024u);
    EXPECT_EQ(ipv6[0].nextHops, (std::vector<NextHop>{{eth0, "fd00::1", 0}}));
    // The local table's routes come too, with their destinations.
    EXPECT_TRUE(std::any_of(routes.begin(), routes.end(), [](const Route& route) {
        return route.table == RT_TABLE_LOCAL && route.type == RTN_LOCAL &&
               route.destination == "192.0.2.2" && route.destinationLength == 32;
    }));
}

TEST(NetlinkRecordingsTest, DefaultRoutesOfANamespaceMadeToHaveMany) {
    const std::vector<NetworkInterface> interfaces =
        readRecording("namespace/links.bin").items.interfaces;
    const uint32_t a0 = indexOf(interfaces, "a0"), b0 = indexOf(interfaces, "b0"),
                   c0 = indexOf(interfaces, "c0");
    ASSERT_TRUE(a0 && b0 && c0);
    const std::vector<Route> routes = readRecording("namespace/routes.bin").items.routes;

    struct Expected {
        uint32_t table, metric;
        uint8_t type;
        std::vector<NextHop> hops;
        bool linkDown;
    };
    const std::vector<Expected> ipv4 = {
        {100, 0, RTN_UNICAST, {{a0, "10.1.0.9", 0}}, false},
        {RT_TABLE_MAIN, 10, RTN_UNICAST, {{c0, "10.3.0.1", RTNH_F_LINKDOWN}}, true},
        {RT_TABLE_MAIN, 50, RTN_UNICAST, {{b0, "10.2.0.1", 0}}, false},
        {RT_TABLE_MAIN, 100, RTN_UNICAST, {{a0, "10.1.0.1", 0}}, false},
    };
    const std::vector<Expected> ipv6 = {
        {RT_TABLE_MAIN, 5, RTN_UNREACHABLE, {{1, "", 0}}, false},
        {RT_TABLE_MAIN, 20, RTN_UNICAST, {{a0, "fd01::1", 0}, {b0, "fd02::1", 0}}, false},
    };
    for (const auto& [family, expected] :
         {std::pair{AddressFamily::IPv4, ipv4}, std::pair{AddressFamily::IPv6, ipv6}}) {
        const std::vector<Route> found = defaultRoutes(routes, family);
        ASSERT_EQ(found.size(), expected.size());
        for (size_t i = 0; i < found.size(); ++i) {
            SCOPED_TRACE(std::string(family == AddressFamily::IPv4 ? "IPv4" : "IPv6") +
                         " default route " + std::to_string(i));
            EXPECT_EQ(found[i].table, expected[i].table);
            EXPECT_EQ(found[i].metric, expected[i].metric);
            EXPECT_EQ(found[i].type, expected[i].type);
            EXPECT_EQ(found[i].nextHops, expected[i].hops);
            EXPECT_EQ((found[i].flags & RTNH_F_LINKDOWN) != 0, expected[i].linkDown);
        }
    }
}

TEST(NetlinkRecordingsTest, ADumpCutAnywhereButBetweenMessagesIsRefused) {
    const Bytes whole = recording("namespace/routes.bin");
    const NetlinkReading full = readRecording("namespace/routes.bin");
    // Where messages start, as their headers say.
    std::vector<size_t> boundaries;
    for (size_t at = 0; at < whole.size();) {
        boundaries.push_back(at);
        nlmsghdr header;
        std::memcpy(&header, whole.data() + at, sizeof header);
        at += NLMSG_ALIGN(header.nlmsg_len);
    }
    for (size_t length = 1; length < whole.size(); ++length) {
        const Result<NetlinkReading> reading = readNetlinkMessages(std::span(whole).first(length));
        const bool atBoundary =
            std::find(boundaries.begin(), boundaries.end(), length) != boundaries.end();
        ASSERT_EQ(reading.ok(), atBoundary) << "cut after " << length << " bytes";
        if (!reading) continue;
        // Whole messages read as they do in the whole dump, and the end has not come.
        EXPECT_FALSE(reading->done);
        const std::vector<Route>& routes = reading->items.routes;
        ASSERT_LE(routes.size(), full.items.routes.size());
        EXPECT_TRUE(std::equal(routes.begin(), routes.end(), full.items.routes.begin()));
    }
}

// ---- Messages made by hand ----

// Builds messages: a header, a fixed part, attributes, each padded as the kernel pads them.
class Message {
  public:
    explicit Message(uint16_t type, uint16_t flags = NLM_F_MULTI) : type_(type), flags_(flags) {}

    template <typename Fixed>
    Message& fixed(const Fixed& part) {
        append(&part, sizeof part);
        return *this;
    }
    Message& attribute(uint16_t type, const void* payload, size_t size) {
        const rtattr header{uint16_t(RTA_LENGTH(size)), type};
        append(&header, sizeof header);
        append(payload, size);
        return *this;
    }
    Message& attribute(uint16_t type, uint32_t value) {
        return attribute(type, &value, sizeof value);
    }
    Message& textAttribute(uint16_t type, const char* text) {
        return attribute(type, text, std::strlen(text) + 1);
    }
    Message& rawBytes(const Bytes& bytes) {
        append(bytes.data(), bytes.size());
        return *this;
    }

    // The message with its header; `length` replaces the length the header claims.
    Bytes bytes(std::optional<uint32_t> length = std::nullopt) const {
        const nlmsghdr header{length.value_or(uint32_t(NLMSG_HDRLEN + body_.size())), type_, flags_,
                              1, 0};
        Bytes out(NLMSG_HDRLEN);
        std::memcpy(out.data(), &header, sizeof header);
        out.insert(out.end(), body_.begin(), body_.end());
        return out;
    }

  private:
    void append(const void* data, size_t size) {
        const auto* bytes = static_cast<const std::byte*>(data);
        body_.insert(body_.end(), bytes, bytes + size);
        body_.resize(NLMSG_ALIGN(body_.size()));
    }

    uint16_t type_, flags_;
    Bytes body_;
};

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

ifinfomsg linkHeader(int index, unsigned flags) {
    ifinfomsg fixed{};
    fixed.ifi_index = index;
    fixed.ifi_flags = flags;
    return fixed;
}

Message link(int index, const char* name) {
    return std::move(
        Message(RTM_NEWLINK).fixed(linkHeader(index, IFF_UP)).textAttribute(IFLA_IFNAME, name));
}

Message address(uint8_t family, uint32_t index, uint8_t prefixLength) {
    ifaddrmsg fixed{};
    fixed.ifa_family = family;
    fixed.ifa_prefixlen = prefixLength;
    fixed.ifa_index = index;
    return std::move(Message(RTM_NEWADDR).fixed(fixed));
}

Message route(uint8_t family) {
    rtmsg fixed{};
    fixed.rtm_family = family;
    fixed.rtm_table = RT_TABLE_MAIN;
    fixed.rtm_type = RTN_UNICAST;
    return std::move(Message(RTM_NEWROUTE).fixed(fixed));
}

Message done(int32_t status = 0) {
    return std::move(Message(NLMSG_DONE).fixed(status));
}

const uint8_t kIPv4Local[] = {10, 0, 0, 1}, kIPv4Peer[] = {10, 0, 0, 2};

TEST(NetlinkMessagesTest, BrokenLengthsAreRefusedWhereTheyStart) {
    const Bytes good = link(2, "eth0").bytes();
    struct Case {
        const char* what;
        Bytes bytes;
        size_t offset;
    };
    Bytes attributeTooLong = link(2, "eth0").bytes();
    // The name attribute follows the 16-byte header and the 16-byte ifinfomsg.
    const uint16_t overlong = 200;
    std::memcpy(attributeTooLong.data() + 32, &overlong, sizeof overlong);
    Bytes attributeTooShort = link(2, "eth0").bytes();
    const uint16_t tiny = 2;
    std::memcpy(attributeTooShort.data() + 32, &tiny, sizeof tiny);
    const rtnexthop overlongHop{200, 0, 0, 2};
    const Case cases[] = {
        {"a header cut short", Bytes(good.begin(), good.begin() + 10), 0},
        {"a second header cut short", joined({good, Bytes(8)}), good.size()},
        {"a length past the end", link(2, "eth0").bytes(uint32_t(good.size() + 4)), 0},
        {"a length shorter than a header", link(2, "eth0").bytes(8), 0},
        {"an attribute past its message", attributeTooLong, 32},
        {"an attribute shorter than its header", attributeTooShort, 32},
        {"an address without its fixed part", Message(RTM_NEWADDR).rawBytes(Bytes(4)).bytes(),
         NLMSG_HDRLEN},
        {"a next hop past its attribute",
         route(AF_INET).attribute(RTA_MULTIPATH, &overlongHop, sizeof overlongHop).bytes(),
         NLMSG_HDRLEN + sizeof(rtmsg) + RTA_LENGTH(0)},
        {"an error message without its number", Message(NLMSG_ERROR).bytes(), 0},
    };
    for (const Case& row : cases) {
        const Result<NetlinkReading> reading = readNetlinkMessages(row.bytes);
        ASSERT_FALSE(reading.ok()) << row.what;
        EXPECT_EQ(reading.error().offset, row.offset)
            << row.what << ": " << reading.error().message;
    }
}

TEST(NetlinkMessagesTest, UnknownAndOddlySizedPartsAreSkipped) {
    const uint16_t shortIndex = 3;
    const char unterminated[] = {'w', 'g', '0'};
    const Bytes bytes = joined({
        link(2, "eth0")
            .attribute(IFLA_MTU, 1500)
            .attribute(0x7ff0, 7)  // no attribute the kernel knows
            .attribute(IFLA_AF_SPEC | NLA_F_NESTED, 0)
            .bytes(),
        Message(RTM_NEWLINK)
            .fixed(linkHeader(3, 0))
            .attribute(IFLA_IFNAME, unterminated, sizeof unterminated)
            .bytes(),
        Message(RTM_NEWNEIGH).rawBytes(Bytes(12)).bytes(),  // a message type not read
        route(AF_INET)
            .attribute(RTA_OIF, &shortIndex, sizeof shortIndex)  // two bytes: not an index
            .attribute(RTA_GATEWAY, kIPv4Local, 3)               // three bytes: no address
            .attribute(RTA_PRIORITY, 7)
            .bytes(),
        route(AF_BRIDGE).attribute(RTA_OIF, 2).bytes(),  // a family the store has no key for
        address(AF_INET, 2, 24).bytes(),                 // no address at all
        done().bytes(),
    });
    const Result<NetlinkReading> reading = readNetlinkMessages(bytes);
    ASSERT_TRUE(reading.ok()) << reading.error().message;
    EXPECT_EQ(reading->items.interfaces,
              (std::vector<NetworkInterface>{{2, "eth0", IFF_UP}, {3, "wg0", 0}}));
    ASSERT_EQ(reading->items.routes.size(), 1u);
    EXPECT_EQ(reading->items.routes[0].metric, 7u);
    EXPECT_TRUE(reading->items.routes[0].nextHops.empty());
    EXPECT_TRUE(reading->items.addresses.empty());
    EXPECT_TRUE(reading->done);
}

TEST(NetlinkMessagesTest, AddressesTakeTheLocalEndAndTheFullFlags) {
    const uint8_t ipv6[16] = {0xfd, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};
    const Bytes bytes = joined({
        // A point-to-point link: IFA_ADDRESS is the far end.
        address(AF_INET, 4, 32)
            .attribute(IFA_ADDRESS, kIPv4Peer, 4)
            .attribute(IFA_LOCAL, kIPv4Local, 4)
            .bytes(),
        // IFA_FLAGS holds the flags that do not fit the fixed part's 8 bits.
        address(AF_INET6, 4, 64)
            .attribute(IFA_ADDRESS, ipv6, 16)
            .attribute(IFA_FLAGS, IFA_F_NOPREFIXROUTE | IFA_F_TENTATIVE)
            .bytes(),
        // An IPv6-sized address in an IPv4 message is no address.
        address(AF_INET, 4, 24).attribute(IFA_ADDRESS, ipv6, 16).bytes(),
    });
    const Result<NetlinkReading> reading = readNetlinkMessages(bytes);
    ASSERT_TRUE(reading.ok()) << reading.error().message;
    EXPECT_EQ(reading->items.addresses,
              (std::vector<InterfaceAddress>{
                  {AddressFamily::IPv4, 4, "10.0.0.1", 32, 0, 0},
                  {AddressFamily::IPv6, 4, "fd00::5", 64, 0, IFA_F_NOPREFIXROUTE | IFA_F_TENTATIVE},
              }));
    EXPECT_FALSE(reading->done);
}

TEST(NetlinkMessagesTest, TheEndOfAnAnswerAndWhatItSays) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool done, interrupted;
        int errorNumber;
        size_t interfaces;
    };
    const Case cases[] = {
        {"a multipart answer, then its end",
         joined({link(1, "lo").bytes(), link(2, "eth0").bytes(), done().bytes()}), true, false, 0,
         2},
        {"parts without their end", joined({link(1, "lo").bytes(), link(2, "eth0").bytes()}), false,
         false, 0, 2},
        {"the end without a status", Message(NLMSG_DONE).bytes(), true, false, 0, 0},
        {"a dump that failed part-way", joined({link(1, "lo").bytes(), done(-EBUSY).bytes()}), true,
         false, EBUSY, 1},
        {"a refused request",
         Message(NLMSG_ERROR).fixed(int32_t(-EPERM)).rawBytes(Bytes(16)).bytes(), true, false,
         EPERM, 0},
        {"an acknowledgement", Message(NLMSG_ERROR).fixed(int32_t(0)).bytes(), true, false, 0, 0},
        {"a dump interrupted by a change",
         joined({Message(RTM_NEWLINK, NLM_F_MULTI | NLM_F_DUMP_INTR)
                     .fixed(linkHeader(1, IFF_UP))
                     .textAttribute(IFLA_IFNAME, "lo")
                     .bytes(),
                 done().bytes()}),
         true, true, 0, 1},
    };
    for (const Case& row : cases) {
        const Result<NetlinkReading> reading = readNetlinkMessages(row.bytes);
        ASSERT_TRUE(reading.ok()) << row.what << ": " << reading.error().message;
        EXPECT_EQ(reading->done, row.done) << row.what;
        EXPECT_EQ(reading->interrupted, row.interrupted) << row.what;
        EXPECT_EQ(reading->errorNumber, row.errorNumber) << row.what;
        EXPECT_EQ(reading->items.interfaces.size(), row.interfaces) << row.what;
    }
}

TEST(NetlinkMessagesTest, AMultipathRouteKeepsEachHopWithItsOwnFlags) {
    const uint8_t gatewayA[] = {10, 0, 0, 1}, gatewayB[] = {10, 0, 1, 1};
    // Each hop: rtnexthop, then its own attributes.
    Bytes hops;
    const auto addHop = [&hops](int index, uint8_t flags, const uint8_t* gateway) {
        const rtattr attribute{uint16_t(RTA_LENGTH(4)), RTA_GATEWAY};
        const rtnexthop hop{uint16_t(RTNH_LENGTH(RTA_LENGTH(4))), flags, 0, index};
        const size_t at = hops.size();
        hops.resize(at + RTNH_LENGTH(RTA_LENGTH(4)));
        std::memcpy(hops.data() + at, &hop, sizeof hop);
        std::memcpy(hops.data() + at + RTNH_LENGTH(0), &attribute, sizeof attribute);
        std::memcpy(hops.data() + at + RTNH_LENGTH(0) + RTA_LENGTH(0), gateway, 4);
    };
    addHop(2, RTNH_F_LINKDOWN, gatewayA);
    addHop(3, 0, gatewayB);
    const Bytes bytes = route(AF_INET)
                            .attribute(RTA_MULTIPATH, hops.data(), hops.size())
                            .attribute(RTA_TABLE, 1000)
                            .bytes();
    const Result<NetlinkReading> reading = readNetlinkMessages(bytes);
    ASSERT_TRUE(reading.ok()) << reading.error().message;
    ASSERT_EQ(reading->items.routes.size(), 1u);
    const Route& found = reading->items.routes[0];
    EXPECT_EQ(found.table, 1000u);
    EXPECT_EQ(found.nextHops,
              (std::vector<NextHop>{{2, "10.0.0.1", RTNH_F_LINKDOWN}, {3, "10.0.1.1", 0}}));
}

}  // namespace
}  // namespace quorvik::platform::system_configuration
