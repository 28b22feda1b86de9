#include "core/descriptor/text_encoding.h"

#include <algorithm>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "core/base/ascii.h"
#include "core/base/utf8.h"

namespace quorvik::text {

namespace {

constexpr UChar32 kReplacement = 0xFFFD;

// Decodes UTF-8 into code points, replacing each malformed sequence.
template <typename Sink>
void forEachCodePoint(std::string_view utf8, Sink&& sink) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t length = int32_t(utf8.size());
    int32_t offset = 0;
    while (offset < length) {
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        sink(c < 0 ? kReplacement : c);
    }
}

void appendUnit(std::string& out, uint16_t unit, ByteOrder order) {
    const char low = char(unit & 0xff), high = char(unit >> 8);
    if (order == ByteOrder::Little) {
        out += low;
        out += high;
    } else {
        out += high;
        out += low;
    }
}

std::u16string toUtf16(std::string_view utf8) {
    std::u16string units;
    units.reserve(utf8.size());
    forEachCodePoint(utf8, [&](UChar32 c) {
        if (U_IS_BMP(c)) {
            units += char16_t(c);
        } else {
            units += char16_t(U16_LEAD(c));
            units += char16_t(U16_TRAIL(c));
        }
    });
    return units;
}

}  // namespace

std::string sanitizeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    forEachCodePoint(bytes, [&](UChar32 c) { appendUtf8(out, c); });
    return out;
}

bool isWellFormedUtf8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const int32_t length = int32_t(bytes.size());
    if (size_t(length) != bytes.size()) return false;
    int32_t offset = 0;
    while (offset < length) {
        UChar32 c;
        U8_NEXT(data, offset, length, c);
        if (c < 0) return false;
    }
    return true;
}

size_t completeUtf8PrefixLength(std::string_view bytes) {
    // The last sequence starts at most three bytes before the end.
    const size_t size = bytes.size();
    for (size_t back = 1; back <= std::min<size_t>(size, 3); ++back) {
        const auto byte = uint8_t(bytes[size - back]);
        if (U8_IS_TRAIL(byte)) continue;
        const size_t needed = U8_IS_LEAD(byte) ? size_t(U8_COUNT_TRAIL_BYTES(byte)) + 1 : 1;
        return needed > back ? size - back : size;
    }
    return size;
}

std::string utf8ToUtf16(std::string_view utf8, ByteOrder order) {
    std::string out;
    out.reserve(utf8.size() * 2);
    for (char16_t unit : toUtf16(utf8))
        appendUnit(out, unit, order);
    return out;
}

std::string utf16ToUtf8(std::string_view bytes, ByteOrder order) {
    const size_t unitCount = bytes.size() / 2;
    auto unitAt = [&](size_t i) -> uint16_t {
        const auto first = uint8_t(bytes[2 * i]), second = uint8_t(bytes[2 * i + 1]);
        return order == ByteOrder::Little ? uint16_t(first | second << 8)
                                          : uint16_t(first << 8 | second);
    };
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < unitCount; ++i) {
        const uint16_t unit = unitAt(i);
        if (U16_IS_LEAD(unit) && i + 1 < unitCount && U16_IS_TRAIL(unitAt(i + 1))) {
            appendUtf8(out, U16_GET_SUPPLEMENTARY(unit, unitAt(i + 1)));
            ++i;
        } else if (U16_IS_SURROGATE(unit)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    if (bytes.size() % 2 != 0) appendUtf8(out, kReplacement);
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

std::string toLowerCase(std::string_view utf8) {
    // Most keys and names are ASCII: lower-case those without the trip through UTF-16.
    bool ascii = true;
    for (char c : utf8)
        ascii = ascii && uint8_t(c) < 0x80;
    if (ascii) return asciiLowered(utf8);
    const std::u16string source = toUtf16(utf8);
    std::u16string lowered(source.size(), u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = u_strToLower(lowered.data(), int32_t(lowered.size()), source.data(),
                                            int32_t(source.size()), "", &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            lowered.assign(size_t(length), u'\0');
            continue;
        }
        if (U_FAILURE(status)) return std::string(utf8);
        lowered.resize(size_t(length));
        break;
    }
    std::string out;
    out.reserve(utf8.size());
    const int32_t length = int32_t(lowered.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(lowered.data(), i, length, c);
        appendUtf8(out, c);
    }
    return out;
}

}  // namespace quorvik::text
