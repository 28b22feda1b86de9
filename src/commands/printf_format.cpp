#include "commands/printf_format.h"

#include <cstdio>

#include "core/base/ascii.h"

namespace quorvik::commands {

namespace {

// Widths and precisions above this are refused: the text they ask for would be huge.
constexpr int kMostDigits = 4096;

// Reads a run of digits as a number up to kMostDigits; false when it is larger.
bool readCount(std::string_view format, size_t& at) {
    int count = 0;
    for (; at < format.size() && isAsciiDigit(format[at]); ++at) {
        count = count * 10 + (format[at] - '0');
        if (count > kMostDigits) return false;
    }
    return true;
}

// The one conversion of the format, as its character, when the format holds exactly one
// and nothing else that would read an argument; '\0' otherwise.
char onlyConversionOf(std::string_view format) {
    char conversion = '\0';
    for (size_t at = 0; at < format.size(); ++at) {
        if (format[at] == '\0') return '\0';  // C would stop reading the format here
        if (format[at] != '%') continue;
        ++at;
        if (at < format.size() && format[at] == '%') continue;
        if (conversion != '\0') return '\0';  // a second conversion
        while (at < format.size() &&
               std::string_view("-+ #0").find(format[at]) != std::string_view::npos)
            ++at;
        if (!readCount(format, at)) return '\0';
        if (at < format.size() && format[at] == '.') {
            ++at;
            if (!readCount(format, at)) return '\0';
        }
        if (at >= format.size()) return '\0';
        conversion = format[at];
    }
    return conversion;
}

template <typename Number>
std::optional<std::string> formatted(std::string_view format, std::string_view kinds,
                                     Number value) {
    const char conversion = onlyConversionOf(format);
    if (conversion == '\0' || kinds.find(conversion) == std::string_view::npos) return std::nullopt;
    const std::string terminated(format);
    const int length = std::snprintf(nullptr, 0, terminated.c_str(), value);
    if (length < 0) return std::nullopt;
    std::string text(size_t(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), terminated.c_str(), value);
    text.resize(size_t(length));
    return text;
}

}  // namespace

std::optional<std::string> formatInteger(std::string_view format, int32_t value) {
    return formatted(format, "diouxX", int(value));
}

std::optional<std::string> formatReal(std::string_view format, double value) {
    return formatted(format, "fFeEgGaA", value);
}

}  // namespace quorvik::commands
