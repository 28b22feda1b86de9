// Base64 (RFC 4648, standard alphabet, with padding), for bytes kept inside text files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvik::base64 {

inline constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

inline std::string encode(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = uint32_t(uint8_t(bytes[i])) << 16 |
                               uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            text += kAlphabet[(group >> shift) & 63];
    }
    const size_t left = bytes.size() - i;
    if (left > 0) {
        uint32_t group = uint32_t(uint8_t(bytes[i])) << 16;
        if (left == 2) group |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += left == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

// The bytes of a base64 text; line breaks and spaces between groups are skipped. Nothing
// for any other character, a misplaced '=' or a length that is not whole groups.
inline std::optional<std::string> decode(std::string_view text) {
    std::string bytes;
    uint32_t group = 0;
    int count = 0;          // sextets in the current group
    int padding = 0;        // '=' in the current group; only its last two places may hold one
    bool finished = false;  // a padded group ends the text
    for (const char c : text) {
        if (c == '\n' || c == '\r' || c == ' ' || c == '\t') continue;
        if (finished) return std::nullopt;
        if (c == '=') {
            if (count < 2) return std::nullopt;
            ++padding;
            group <<= 6;
        } else {
            const size_t value = kAlphabet.find(c);
            if (value == std::string_view::npos || padding > 0) return std::nullopt;
            group = group << 6 | uint32_t(value);
        }
        if (++count < 4) continue;
        bytes += char(group >> 16);
        if (padding < 2) bytes += char(group >> 8 & 0xFF);
        if (padding < 1) bytes += char(group & 0xFF);
        finished = padding > 0;
        group = 0;
        count = 0;
        padding = 0;
    }
    if (count != 0) return std::nullopt;
    return bytes;
}

}  // namespace quorvik::base64
