// Writing code points as UTF-8.
#pragma once

#include <string>

namespace quorvik {

// The replacement character, written for anything that is no Unicode scalar value.
constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool isUnicodeScalarValue(char32_t codePoint) {
    return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

// Appends the code point's UTF-8 bytes; a surrogate or a value above U+10FFFF, which UTF-8
// cannot carry, appends the replacement character instead.
inline void appendUtf8(std::string& out, char32_t codePoint) {
    if (!isUnicodeScalarValue(codePoint)) codePoint = kReplacementCharacter;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace quorvik
