#include "platform/system_configuration/netlink_messages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include <arpa/inet.h>
#include <linux/if_addr.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

namespace quorvik::platform::system_configuration {

namespace {

// A fixed-size structure at an offset, copied out: message bytes carry no alignment promise
// for the host's types.
template <typename T>
T copyOut(std::span<const std::byte> bytes, size_t offset = 0) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

std::string lengthError(const char* what, size_t length, size_t room) {
    return std::string(what) + " claims " + std::to_string(length) + " bytes where " +
           std::to_string(room) + " remain";
}

// One attribute: its type (without the nested and byte-order flags) and its payload.
struct Attribute {
    uint16_t type;
    std::span<const std::byte> payload;
};

// Splits a run of attributes. `base` is the run's offset in the whole reading, for errors.
Result<std::vector<Attribute>> splitAttributes(std::span<const std::byte> run, size_t base) {
    std::vector<Attribute> attributes;
    size_t offset = 0;
    while (offset < run.size()) {
        if (run.size() - offset < sizeof(rtattr))
            return fail("an attribute header is cut short", base + offset);
        const auto header = copyOut<rtattr>(run, offset);
        if (header.rta_len < sizeof(rtattr) || header.rta_len > run.size() - offset)
            return fail(lengthError("an attribute", header.rta_len, run.size() - offset),
                        base + offset);
        attributes.push_back({uint16_t(header.rta_type & NLA_TYPE_MASK),
                              run.subspan(offset + RTA_LENGTH(0), header.rta_len - RTA_LENGTH(0))});
        offset += RTA_ALIGN(header.rta_len);
    }
    return attributes;
}

// The payload as the given integer type; none when its size differs.
template <typename T>
std::optional<T> integerOf(std::span<const std::byte> payload) {
    if (payload.size() != sizeof(T)) return std::nullopt;
    return copyOut<T>(payload);
}

// A NUL-terminated string attribute; a missing terminator ends it at the payload's end.
std::string textOf(std::span<const std::byte> payload) {
    const char* begin = reinterpret_cast<const char*>(payload.data());
    return std::string(begin, strnlen(begin, payload.size()));
}

std::optional<AddressFamily> familyOf(uint8_t family) {
    if (family == AF_INET) return AddressFamily::IPv4;
    if (family == AF_INET6) return AddressFamily::IPv6;
    return std::nullopt;
}

// An address in its written form; none when the payload's size is not the family's.
std::optional<std::string> addressText(AddressFamily family, std::span<const std::byte> payload) {
    const int kernelFamily = family == AddressFamily::IPv4 ? AF_INET : AF_INET6;
    const size_t size = family == AddressFamily::IPv4 ? 4 : 16;
    if (payload.size() != size) return std::nullopt;
    char text[INET6_ADDRSTRLEN];
    if (!inet_ntop(kernelFamily, payload.data(), text, sizeof text)) return std::nullopt;
    return std::string(text);
}

// The body of one message: its fixed part, then its attributes.
struct Body {
    std::span<const std::byte> bytes;
    size_t offset;  // in the whole reading

    template <typename Fixed>
    Result<std::vector<Attribute>> attributesAfter() const {
        const size_t fixed = NLMSG_ALIGN(sizeof(Fixed));
        if (bytes.size() < sizeof(Fixed))
            return fail("a message is too short for its fixed part", offset);
        if (bytes.size() <= fixed) return std::vector<Attribute>{};
        return splitAttributes(bytes.subspan(fixed), offset + fixed);
    }
};

Result<void> readLink(const Body& body, NetworkSnapshot& into) {
    const std::vector<Attribute> attributes = TRY(body.attributesAfter<ifinfomsg>());
    const auto fixed = copyOut<ifinfomsg>(body.bytes);
    NetworkInterface interface { .index = uint32_t(fixed.ifi_index), .flags = fixed.ifi_flags };
    for (const Attribute& attribute : attributes) {
        if (attribute.type == IFLA_IFNAME) interface.name = textOf(attribute.payload);
    }
    into.interfaces.push_back(std::move(interface));
    return {};
}

Result<void> readAddress(const Body& body, NetworkSnapshot& into) {
    const std::vector<Attribute> attributes = TRY(body.attributesAfter<ifaddrmsg>());
    const auto fixed = copyOut<ifaddrmsg>(body.bytes);
    const std::optional<AddressFamily> family = familyOf(fixed.ifa_family);
    if (!family) return {};
    InterfaceAddress address{.family = *family,
                             .interfaceIndex = fixed.ifa_index,
                             .prefixLength = fixed.ifa_prefixlen,
                             .scope = fixed.ifa_scope,
                             .flags = fixed.ifa_flags};
    // On a point-to-point link IFA_ADDRESS is the far end and IFA_LOCAL our own; elsewhere
    // the two are equal, and IPv6 sends IFA_ADDRESS alone.
    std::optional<std::string> local, other;
    for (const Attribute& attribute : attributes) {
        if (attribute.type == IFA_LOCAL) local = addressText(*family, attribute.payload);
        if (attribute.type == IFA_ADDRESS) other = addressText(*family, attribute.payload);
        // The 8 bits of the fixed part hold only the lower flags.
        if (attribute.type == IFA_FLAGS)
            address.flags = integerOf<uint32_t>(attribute.payload).value_or(address.flags);
    }
    if (!local && !other) return {};
    address.address = local ? *local : *other;
    into.addresses.push_back(std::move(address));
    return {};
}

// RTA_MULTIPATH: a run of rtnexthop, each followed by its own attributes.
Result<std::vector<NextHop>> readNextHops(AddressFamily family, std::span<const std::byte> run,
                                          size_t base) {
    std::vector<NextHop> hops;
    size_t offset = 0;
    while (offset < run.size()) {
        if (run.size() - offset < sizeof(rtnexthop))
            return fail("a next hop is cut short", base + offset);
        const auto header = copyOut<rtnexthop>(run, offset);
        if (header.rtnh_len < sizeof(rtnexthop) || header.rtnh_len > run.size() - offset)
            return fail(lengthError("a next hop", header.rtnh_len, run.size() - offset),
                        base + offset);
        NextHop hop{.interfaceIndex = uint32_t(header.rtnh_ifindex), .flags = header.rtnh_flags};
        const size_t attributesAt = offset + RTNH_LENGTH(0);
        const std::vector<Attribute> attributes = TRY(splitAttributes(
            run.subspan(attributesAt, header.rtnh_len - RTNH_LENGTH(0)), base + attributesAt));
        for (const Attribute& attribute : attributes) {
            if (attribute.type == RTA_GATEWAY)
                hop.gateway = addressText(family, attribute.payload).value_or("");
        }
        hops.push_back(std::move(hop));
        offset += RTNH_ALIGN(header.rtnh_len);
    }
    return hops;
}

Result<void> readRoute(const Body& body, NetworkSnapshot& into) {
    const std::vector<Attribute> attributes = TRY(body.attributesAfter<rtmsg>());
    const auto fixed = copyOut<rtmsg>(body.bytes);
    const std::optional<AddressFamily> family = familyOf(fixed.rtm_family);
    if (!family) return {};
    Route route{.family = *family,
                .table = fixed.rtm_table,
                .type = fixed.rtm_type,
                .destinationLength = fixed.rtm_dst_len,
                .flags = fixed.rtm_flags};
    NextHop single{.flags = fixed.rtm_flags};
    std::optional<std::vector<NextHop>> multipath;
    for (const Attribute& attribute : attributes) {
        switch (attribute.type) {
            case RTA_TABLE:  // tables above 255 do not fit the fixed part
                route.table = integerOf<uint32_t>(attribute.payload).value_or(route.table);
                break;
            case RTA_DST:
                route.destination = addressText(*family, attribute.payload).value_or("");
                break;
            case RTA_PRIORITY:
                route.metric = integerOf<uint32_t>(attribute.payload).value_or(0);
                break;
            case RTA_OIF:
                single.interfaceIndex = integerOf<uint32_t>(attribute.payload);
                break;
            case RTA_GATEWAY:
                single.gateway = addressText(*family, attribute.payload).value_or("");
                break;
            case RTA_MULTIPATH: {
                const size_t at = size_t(attribute.payload.data() - body.bytes.data());
                multipath = TRY(readNextHops(*family, attribute.payload, body.offset + at));
                break;
            }
            default:
                break;
        }
    }
    if (multipath) {
        route.nextHops = std::move(*multipath);
    } else if (single.interfaceIndex || !single.gateway.empty()) {
        route.nextHops.push_back(std::move(single));
    }
    into.routes.push_back(std::move(route));
    return {};
}

}  // namespace

Result<NetlinkReading> readNetlinkMessages(std::span<const std::byte> bytes) {
    NetlinkReading reading;
    size_t offset = 0;
    while (offset < bytes.size()) {
        const size_t room = bytes.size() - offset;
        if (room < sizeof(nlmsghdr)) return fail("a message header is cut short", offset);
        const auto header = copyOut<nlmsghdr>(bytes, offset);
        if (header.nlmsg_len < sizeof(nlmsghdr) || header.nlmsg_len > room)
            return fail(lengthError("a message", header.nlmsg_len, room), offset);
        const size_t bodyAt = offset + NLMSG_HDRLEN;
        const Body body{bytes.subspan(bodyAt, header.nlmsg_len - NLMSG_HDRLEN), bodyAt};
        if (header.nlmsg_flags & NLM_F_DUMP_INTR) reading.interrupted = true;
        switch (header.nlmsg_type) {
            case NLMSG_DONE:
                // A dump that failed part-way puts the negative error number here.
                if (body.bytes.size() >= sizeof(int32_t)) {
                    const auto status = copyOut<int32_t>(body.bytes);
                    if (status < 0) reading.errorNumber = -status;
                }
                reading.done = true;
                break;
            case NLMSG_ERROR:
                if (body.bytes.size() < sizeof(int32_t))
                    return fail("an error message is cut short", offset);
                reading.errorNumber = -copyOut<int32_t>(body.bytes);
                reading.done = true;
                break;
            case RTM_NEWLINK:
                TRY(readLink(body, reading.items));
                break;
            case RTM_NEWADDR:
                TRY(readAddress(body, reading.items));
                break;
            case RTM_NEWROUTE:
                TRY(readRoute(body, reading.items));
                break;
            default:
                break;
        }
        offset += std::min(size_t(NLMSG_ALIGN(header.nlmsg_len)), room);
    }
    return reading;
}

}  // namespace quorvik::platform::system_configuration
