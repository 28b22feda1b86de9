#include "commands/percent_encoding.h"

#include <algorithm>

#include "core/descriptor/text_encoding.h"

namespace quorvik::commands {

namespace {

bool isAsciiAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// What a URI component keeps as it is. Every other byte, including those of all non-ASCII
// characters, belongs to a character that is escaped.
bool staysUnescaped(char c) {
    return isAsciiAlphanumeric(c) ||
           std::string_view("-_.!~*'()").find(c) != std::string_view::npos;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void appendEscaped(std::string& out, std::string_view bytes) {
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    for (char byte : bytes) {
        out += '%';
        out += kHexDigits[uint8_t(byte) >> 4];
        out += kHexDigits[uint8_t(byte) & 0xf];
    }
}

// The bytes of the run of escapes that starts at `at`, which it moves past the run;
// nothing when a "%" in it lacks two hex digits.
std::optional<std::string> escapedRunAt(std::string_view text, size_t& at) {
    std::string bytes;
    while (at < text.size() && text[at] == '%') {
        if (text.size() - at < 3) return std::nullopt;
        const int high = hexValue(text[at + 1]), low = hexValue(text[at + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += char(high << 4 | low);
        at += 3;
    }
    return bytes;
}

}  // namespace

std::optional<std::string> percentDecoded(std::string_view text, NamedEncoding encoding) {
    auto converter = EncodingConverter::create(encoding);
    if (!converter) return std::nullopt;
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t escape = std::min(text.find('%', at), text.size());
        out += text::sanitizeUtf8(text.substr(at, escape - at));
        at = escape;
        if (at == text.size()) break;
        const std::optional<std::string> bytes = escapedRunAt(text, at);
        if (!bytes) return std::nullopt;
        const std::optional<std::string> decoded = converter->textOf(*bytes);
        if (!decoded) return std::nullopt;
        out += *decoded;
    }
    return out;
}

std::optional<std::string> encodeURIComponent(std::string_view text, NamedEncoding encoding) {
    auto converter = EncodingConverter::create(encoding);
    if (!converter) return std::nullopt;
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        // Unescaped characters are single ASCII bytes, so the runs between them hold whole
        // characters and are converted together.
        const auto runEnd = size_t(
            std::find_if(text.begin() + ptrdiff_t(at), text.end(), staysUnescaped) - text.begin());
        if (runEnd > at) {
            const std::optional<std::string> bytes =
                converter->bytesOf(text.substr(at, runEnd - at));
            if (!bytes) return std::nullopt;
            appendEscaped(out, *bytes);
            at = runEnd;
        }
        for (; at < text.size() && staysUnescaped(text[at]); ++at)
            out += text[at];
    }
    return out;
}

std::optional<std::string> encodeURIComponentWithEncodingName(std::string_view text,
                                                              std::string_view encodingName) {
    const std::optional<NamedEncoding> encoding = encodingNameToEncodingNumber(encodingName);
    if (!encoding) return std::nullopt;
    return encodeURIComponent(text, *encoding);
}

std::optional<std::string> decodeURIComponent(std::string_view text, NamedEncoding encoding) {
    std::string spaced(text);
    std::replace(spaced.begin(), spaced.end(), '+', ' ');
    return percentDecoded(spaced, encoding);
}

std::optional<std::string> decodeURIComponentWithEncodingName(std::string_view text,
                                                              std::string_view encodingName) {
    const std::optional<NamedEncoding> encoding = encodingNameToEncodingNumber(encodingName);
    if (!encoding) return std::nullopt;
    return decodeURIComponent(text, *encoding);
}

}  // namespace quorvik::commands
