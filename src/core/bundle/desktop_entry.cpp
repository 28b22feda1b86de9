#include "core/bundle/desktop_entry.h"

#include <cstdint>

#include <unicode/utf8.h>

namespace quorvik::core {

namespace {

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

bool isValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = int32_t(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

}  // namespace

bool fitsDesktopEntryValue(std::string_view text) {
    if (text.size() > size_t(INT32_MAX) || !isValidUtf8(text)) return false;
    for (char c : text) {
        if (isControl(c) && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

std::string desktopEntryValue(std::string_view text) {
    std::string value;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '\\':
                value += "\\\\";
                break;
            case '\n':
                value += "\\n";
                break;
            case '\r':
                value += "\\r";
                break;
            case '\t':
                value += "\\t";
                break;
            case ' ':
                value += i == 0 ? "\\s" : " ";
                break;
            default:
                value += c;
        }
    }
    return value;
}

std::string desktopEntryExecArgument(std::string_view argument) {
    constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    const bool quoted = argument.find_first_of(kReserved) != std::string_view::npos;
    std::string text = quoted ? "\"" : "";
    for (char c : argument) {
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) text += '\\';
        text += c;
        if (c == '%') text += '%';
    }
    if (quoted) text += '"';
    return text;
}

}  // namespace quorvik::core
