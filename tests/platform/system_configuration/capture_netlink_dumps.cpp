// Records the kernel's answers to the three rtnetlink dumps (links, addresses, routes) as
// they come, into links.bin, addresses.bin and routes.bin in the folder given. The tests of
// the netlink reader read such recordings; tests/fixtures/netlink/capture.sh makes them.
#include <cstdio>
#include <fstream>
#include <string>

#include <linux/rtnetlink.h>

#include "platform/system_configuration/route_netlink_socket.h"

using quorvik::platform::system_configuration::RouteNetlinkSocket;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    auto socket = RouteNetlinkSocket::open();
    if (!socket) {
        std::fprintf(stderr, "%s\n", socket.error().message.c_str());
        return 1;
    }
    const struct {
        uint16_t request;
        const char* file;
    } dumps[] = {
        {RTM_GETLINK, "links.bin"}, {RTM_GETADDR, "addresses.bin"}, {RTM_GETROUTE, "routes.bin"}};
    for (const auto& dump : dumps) {
        const auto answer = socket->dump(dump.request);
        if (!answer) {
            std::fprintf(stderr, "%s: %s\n", dump.file, answer.error().message.c_str());
            return 1;
        }
        std::ofstream out(std::string(argv[1]) + "/" + dump.file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(answer->data()), std::streamsize(answer->size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot write\n", dump.file);
            return 1;
        }
    }
    return 0;
}
