// ASCII character tests and case mapping, independent of the C library's locale: for the
// fixed grammars the program reads (numbers, dates, URLs, formats, markup, key names),
// where only the ASCII letters and digits mean anything.
#pragma once

#include <string>
#include <string_view>

namespace quorvik {

constexpr bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text with A-Z mapped to a-z; every other byte stays as it is.
inline std::string asciiLowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = asciiLower(c);
    return lowered;
}

}  // namespace quorvik
