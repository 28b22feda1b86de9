#include "commands/url_parsing.h"

#include <algorithm>

#include "core/base/ascii.h"

namespace quorvik::commands {

namespace {

// Ports are 16-bit numbers; a larger one is a mistake, not a port.
constexpr int32_t kHighestPort = 65535;

bool isHexDigit(char c) {
    return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The characters of RFC 2396 apart from "%" and "#", plus the brackets of RFC 2732 (which
// are checked to stand around the host later).
bool isURLCharacter(char c) {
    return isAsciiLetter(c) || isAsciiDigit(c) ||
           std::string_view(";/?:@&=+$,-_.!~*'()[]").find(c) != std::string_view::npos;
}

bool hasOnlyURLCharacters(std::string_view text) {
    bool seenFragment = false;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '%') {
            if (text.size() - at < 3 || !isHexDigit(text[at + 1]) || !isHexDigit(text[at + 2]))
                return false;
            at += 2;
        } else if (c == '#') {
            if (seenFragment) return false;
            seenFragment = true;
        } else if (!isURLCharacter(c)) {
            return false;
        }
    }
    return true;
}

bool hasBracket(std::string_view text) {
    return text.find_first_of("[]") != std::string_view::npos;
}

// The scheme before the first ":", when what precedes it is one: a letter, then letters,
// digits, "+", "-" and ".".
std::optional<std::string_view> schemeOf(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAsciiLetter(text[0]))
        return std::nullopt;
    const std::string_view scheme = text.substr(0, colon);
    const bool valid = std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return isAsciiLetter(c) || isAsciiDigit(c) || c == '+' || c == '-' || c == '.';
    });
    return valid ? std::optional(scheme) : std::nullopt;
}

std::optional<int32_t> portOf(std::string_view digits) {
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isAsciiDigit))
        return std::nullopt;
    int32_t port = 0;
    for (char digit : digits) {
        port = port * 10 + (digit - '0');
        if (port > kHighestPort) return std::nullopt;
    }
    return port;
}

// Fills user, password, host and port from "user:password@host:port"; false when the host
// or the port is malformed.
bool readAuthority(std::string_view authority, URLParts& parts) {
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        const std::string_view userInfo = authority.substr(0, at);
        if (hasBracket(userInfo)) return false;
        const size_t colon = userInfo.find(':');
        parts.user = std::string(userInfo.substr(0, colon));
        if (colon != std::string_view::npos)
            parts.password = std::string(userInfo.substr(colon + 1));
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view afterHost;
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(1, close - 1);
        afterHost = authority.substr(close + 1);
        if (!afterHost.empty() && afterHost.front() != ':') return false;
    } else {
        const size_t colon = authority.rfind(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            afterHost = authority.substr(colon);
        }
    }
    if (hasBracket(host)) return false;
    if (afterHost.size() > 1) {
        parts.port = portOf(afterHost.substr(1));
        if (!parts.port) return false;
    }
    if (!host.empty()) parts.host = std::string(host);
    return true;
}

// Splits the parameters (after the first ";" of the last path element) from the path.
void readPath(std::string_view path, URLParts& parts) {
    const size_t lastSlash = path.rfind('/');
    const size_t elementStart = lastSlash == std::string_view::npos ? 0 : lastSlash + 1;
    const size_t semicolon = path.find(';', elementStart);
    if (semicolon != std::string_view::npos) {
        parts.parameterString = std::string(path.substr(semicolon + 1));
        path = path.substr(0, semicolon);
    }
    parts.path = std::string(path);
}

}  // namespace

std::optional<URLParts> parseURL(std::string_view text) {
    if (text.empty() || !hasOnlyURLCharacters(text)) return std::nullopt;
    URLParts parts;
    parts.text = std::string(text);
    std::string_view rest = text;
    if (const auto scheme = schemeOf(text)) {
        parts.scheme = std::string(*scheme);
        rest.remove_prefix(scheme->size() + 1);
    }
    parts.resourceSpecifier = std::string(rest);

    if (const size_t hash = rest.find('#'); hash != std::string_view::npos) {
        parts.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const size_t authorityEnd = std::min(rest.find_first_of("/?"), rest.size());
        if (!readAuthority(rest.substr(0, authorityEnd), parts)) return std::nullopt;
        rest.remove_prefix(authorityEnd);
    }
    if (const size_t question = rest.find('?'); question != std::string_view::npos) {
        parts.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (hasBracket(rest) || (parts.query && hasBracket(*parts.query)) ||
        (parts.fragment && hasBracket(*parts.fragment)))
        return std::nullopt;
    readPath(rest, parts);
    return parts;
}

}  // namespace quorvik::commands
