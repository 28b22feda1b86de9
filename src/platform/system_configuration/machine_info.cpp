#include "platform/system_configuration/machine_info.h"

#include <algorithm>

namespace quorvik::platform::system_configuration {

namespace {

constexpr std::string_view kPrettyHostName = "PRETTY_HOSTNAME";

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A value as the shell would read it: quotes removed, escapes taken.
std::string unquoted(std::string_view value) {
    std::string text;
    char quote = 0;
    for (size_t at = 0; at < value.size(); ++at) {
        const char c = value[at];
        if (quote == '\'') {
            if (c == '\'') {
                quote = 0;
            } else {
                text += c;
            }
        } else if (c == '\\' && at + 1 < value.size()) {
            text += value[++at];
        } else if (c == '"' || (c == '\'' && !quote)) {
            quote = quote == c ? 0 : c;
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace

std::optional<std::string> prettyHostNameOf(std::string_view machineInfo) {
    std::optional<std::string> name;
    size_t lineStart = 0;
    while (lineStart <= machineInfo.size()) {
        const size_t lineEnd = std::min(machineInfo.find('\n', lineStart), machineInfo.size());
        const std::string_view line = trimmed(machineInfo.substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || trimmed(line.substr(0, equals)) != kPrettyHostName)
            continue;
        name = unquoted(trimmed(line.substr(equals + 1)));
    }
    if (name && name->empty()) return std::nullopt;
    return name;
}

}  // namespace quorvik::platform::system_configuration
