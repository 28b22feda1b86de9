#include "platform/system_configuration/resolver_configuration.h"

#include <algorithm>

namespace quorvik::platform::system_configuration {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The line's words, split at blanks.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isBlank(line[at]))
            ++at;
        const size_t start = at;
        while (at < line.size() && !isBlank(line[at]))
            ++at;
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

}  // namespace

ResolverConfiguration readResolverConfiguration(std::string_view text) {
    ResolverConfiguration configuration;
    size_t lineStart = 0;
    while (lineStart <= text.size()) {
        const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        const std::vector<std::string_view> words = wordsOf(line);
        if (words.size() < 2) continue;
        if (words[0] == "nameserver") {
            configuration.servers.emplace_back(words[1]);
        } else if (words[0] == "search" || words[0] == "domain") {
            // The two keywords replace each other: the last line of either wins.
            configuration.searchDomains.assign(words.begin() + 1, words.end());
        }
    }
    return configuration;
}

}  // namespace quorvik::platform::system_configuration
