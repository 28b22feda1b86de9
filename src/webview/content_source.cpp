#include "webview/content_source.h"

#include "core/base/ascii.h"

namespace quorvik::webview {

namespace {

bool isUnreservedOrSlash(char c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
           c == '/';
}

// scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), followed by ":" (RFC 3986 3.1).
bool startsWithScheme(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAsciiLetter(text[0])) return false;
    for (char c : text.substr(1, colon - 1)) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

}  // namespace

std::string fileUrlOfPath(std::string_view absolutePath) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (char c : absolutePath) {
        if (isUnreservedOrSlash(c)) {
            url += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            url += '%';
            url += kHexDigits[byte >> 4];
            url += kHexDigits[byte & 0xf];
        }
    }
    return url;
}

std::optional<std::string> urlOfText(std::string_view text, std::string_view homeFolder) {
    std::string expanded(text);
    if (text.starts_with("~/")) {
        std::string_view home = homeFolder;
        // "/home/a/" and "/home/a" give the same path, without a doubled slash.
        while (home.ends_with('/'))
            home.remove_suffix(1);
        expanded = std::string(home) + std::string(text.substr(1));
    }
    if (expanded.starts_with('/')) return fileUrlOfPath(expanded);
    if (startsWithScheme(expanded)) return expanded;
    return std::nullopt;
}

}  // namespace quorvik::webview
