#include "platform/system_configuration/route_netlink_socket.h"

#include <cerrno>
#include <cstring>
#include <span>
#include <string>

#include <linux/if_addr.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <sys/time.h>

#include "platform/system_configuration/netlink_messages.h"

namespace quorvik::platform::system_configuration {

namespace {

// The kernel never sends a datagram larger than 32 KiB on this socket; twice that leaves
// room, and a truncated datagram is still detected.
constexpr size_t kDatagramRoom = 64 * 1024;
// The kernel answers a dump at once; this bounds the wait should it ever not, so the main
// loop never hangs on it.
constexpr time_t kAnswerTimeoutSeconds = 5;
// A dump interrupted by changes is asked for again this often before its answer is taken
// as it is.
constexpr int kDumpAttempts = 3;

std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

Result<FileDescriptor> openSocket(int extraType, uint32_t groups) {
    FileDescriptor socket(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | extraType, NETLINK_ROUTE));
    if (!socket.valid()) return fail(systemError("cannot open a netlink socket"));
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = groups;
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return fail(systemError("cannot bind the netlink socket"));
    return socket;
}

// The size of the fixed part a request of the type carries (all zero: every family).
size_t fixedPartOf(uint16_t requestType) {
    switch (requestType) {
        case RTM_GETLINK:
            return sizeof(ifinfomsg);
        case RTM_GETADDR:
            return sizeof(ifaddrmsg);
        default:
            return sizeof(rtmsg);
    }
}

// One datagram; none when nothing waits on a non-blocking socket. Datagrams that do not come
// from the kernel (port 0) are dropped.
Result<std::optional<std::vector<std::byte>>> receiveDatagram(int socket) {
    std::vector<std::byte> buffer(kDatagramRoom);
    while (true) {
        sockaddr_nl sender{};
        iovec part{buffer.data(), buffer.size()};
        msghdr message{};
        message.msg_name = &sender;
        message.msg_namelen = sizeof sender;
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        const ssize_t count = ::recvmsg(socket, &message, 0);
        if (count < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return std::optional<std::vector<std::byte>>();
            return fail(systemError("cannot read from the netlink socket"));
        }
        if (message.msg_flags & MSG_TRUNC) return fail("a netlink datagram did not fit");
        if (sender.nl_pid != 0) continue;
        buffer.resize(size_t(count));
        return std::optional(std::move(buffer));
    }
}

}  // namespace

Result<RouteNetlinkSocket> RouteNetlinkSocket::open() {
    FileDescriptor socket = TRY(openSocket(0, 0));
    const timeval timeout{.tv_sec = kAnswerTimeoutSeconds, .tv_usec = 0};
    ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    return RouteNetlinkSocket(std::move(socket));
}

Result<RouteNetlinkSocket> RouteNetlinkSocket::joinGroups(uint32_t groups) {
    return RouteNetlinkSocket(TRY(openSocket(SOCK_NONBLOCK, groups)));
}

Result<std::vector<std::byte>> RouteNetlinkSocket::dump(uint16_t requestType) {
    std::vector<std::byte> request(NLMSG_LENGTH(fixedPartOf(requestType)));
    const nlmsghdr header{.nlmsg_len = uint32_t(request.size()),
                          .nlmsg_type = requestType,
                          .nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP,
                          .nlmsg_seq = ++sequence_,
                          .nlmsg_pid = 0};
    std::memcpy(request.data(), &header, sizeof header);
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(socket_.get(), request.data(), request.size(), 0,
                 reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) < 0)
        return fail(systemError("cannot send a netlink request"));

    std::vector<std::byte> answer;
    while (true) {
        std::optional<std::vector<std::byte>> datagram = TRY(receiveDatagram(socket_.get()));
        if (!datagram) return fail("the kernel did not answer a netlink request in time");
        const NetlinkReading reading = TRY(readNetlinkMessages(*datagram));
        answer.insert(answer.end(), datagram->begin(), datagram->end());
        if (reading.errorNumber != 0) {
            errno = reading.errorNumber;
            return fail(systemError("the kernel refused a netlink dump"));
        }
        if (reading.done) return answer;
    }
}

bool RouteNetlinkSocket::discardWaiting() {
    bool any = false;
    while (true) {
        const auto datagram = receiveDatagram(socket_.get());
        // ENOBUFS: the kernel dropped notifications; what they said is unknown, so they count.
        if (!datagram) return true;
        if (!*datagram) return any;
        any = true;
    }
}

Result<NetworkSnapshot> readNetworkSnapshot(RouteNetlinkSocket& socket) {
    NetworkSnapshot snapshot;
    for (const uint16_t requestType : {RTM_GETLINK, RTM_GETADDR, RTM_GETROUTE}) {
        for (int attempt = 1;; ++attempt) {
            const std::vector<std::byte> answer = TRY(socket.dump(requestType));
            NetlinkReading reading = TRY(readNetlinkMessages(answer));
            if (reading.interrupted && attempt < kDumpAttempts) continue;
            NetworkSnapshot& items = reading.items;
            snapshot.interfaces.insert(snapshot.interfaces.end(), items.interfaces.begin(),
                                       items.interfaces.end());
            snapshot.addresses.insert(snapshot.addresses.end(), items.addresses.begin(),
                                      items.addresses.end());
            snapshot.routes.insert(snapshot.routes.end(), items.routes.begin(), items.routes.end());
            break;
        }
    }
    return snapshot;
}

}  // namespace quorvik::platform::system_configuration
