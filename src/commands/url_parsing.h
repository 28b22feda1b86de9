// A URL split into the parts that RFC 1808 names:
//
//   scheme://user:password@host:port/path;parameters?query#fragment
//
// Parts keep their percent escapes; whoever shows a part decodes it. The text must be a
// URL as RFC 2396 writes it: ASCII letters, digits, the reserved and unreserved marks,
// escapes of "%" and two hex digits, one "#", and brackets only around an IPv6 host. A
// space, a non-ASCII character or a lone "%" makes it no URL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvik::commands {

struct URLParts {
    std::string text;  // the whole URL as given
    std::optional<std::string> scheme;
    // Everything after "scheme:", or the whole text of a URL without a scheme.
    std::string resourceSpecifier;
    std::optional<std::string> user;
    std::optional<std::string> password;
    std::optional<std::string> host;  // without the brackets of an IPv6 address
    std::optional<int32_t> port;
    std::string path;  // may be empty; without the parameters
    // After the first ";" of the last path element.
    std::optional<std::string> parameterString;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

// The parts of the URL; nothing for a text that is not one (also an empty text, a port
// that is not a number from 0 to 65535, or a bracket outside the host).
std::optional<URLParts> parseURL(std::string_view text);

}  // namespace quorvik::commands
