// The resolver's configuration file (/etc/resolv.conf, resolv.conf(5)): the name servers
// and the search domains.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvik::platform::system_configuration {

struct ResolverConfiguration {
    std::vector<std::string> servers{};  // in the file's order
    std::vector<std::string> searchDomains{};

    bool operator==(const ResolverConfiguration&) const = default;
};

// "nameserver ADDRESS" lines give the servers; the last "search" or "domain" line gives the
// search domains. Lines starting with "#" or ";" are comments, as are the words after a
// server's address; other keywords ("options", "sortlist") are not read.
ResolverConfiguration readResolverConfiguration(std::string_view text);

}  // namespace quorvik::platform::system_configuration
