// Which fuzzed scripts are kept away from running: those that could run a shell command or
// wait. Keywords are case-insensitive and a name may be piped, so any spelling of the
// words' ASCII cores counts.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace quorvik::fuzz {

inline bool mayReachTheSystem(std::string_view source) {
    std::string lower(source);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c);
    });
    return lower.find("hell") != std::string::npos || lower.find("elay") != std::string::npos;
}

}  // namespace quorvik::fuzz
