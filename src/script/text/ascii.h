// ASCII shortcuts. Most script text is ASCII, and for ASCII the general Unicode machinery
// reduces to byte comparisons: every byte is one character (CR LF included, see
// character_spans.h), normalisation changes nothing and case folding is A-Z to a-z.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/base/ascii.h"
#include "script/text/considerations.h"

namespace quorvik::script::text::detail {

inline bool isAscii(std::string_view text) {
    const char* bytes = text.data();
    size_t size = text.size();
    size_t offset = 0;
    // Eight bytes at a time: any byte with its top bit set is not ASCII.
    for (; offset + 8 <= size; offset += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + offset, sizeof word);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; offset < size; ++offset) {
        if (static_cast<unsigned char>(bytes[offset]) >= 0x80) return false;
    }
    return true;
}

// Calls onMatch(offset) for every byte of the text equal to `byte`, in order. Eight bytes
// are tested at once, so the cost goes with the matches rather than with the length.
template <typename OnMatch>
void forEachByteEqualTo(std::string_view text, char byte, OnMatch&& onMatch) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t pattern = 0x0101010101010101ull * static_cast<unsigned char>(byte);
    const char* bytes = text.data();
    const size_t size = text.size();
    size_t offset = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; offset + 8 <= size; offset += 8) {
            uint64_t word;
            std::memcpy(&word, bytes + offset, sizeof word);
            const uint64_t differences = word ^ pattern;
            // The top bit of each byte that is zero in `differences`, with no carries
            // between bytes.
            uint64_t matches = ~(((differences & kLow7) + kLow7) | differences | kLow7);
            while (matches) {
                onMatch(offset + size_t(std::countr_zero(matches)) / 8);
                matches &= matches - 1;
            }
        }
    }
    for (; offset < size; ++offset) {
        if (bytes[offset] == byte) onMatch(offset);
    }
}

inline bool hasAsciiLetter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return isAsciiLetter(c); });
}

// Whether ASCII texts compare byte for byte under these considerations: nothing is removed
// and digits are not read as numbers, so only case remains to decide.
inline bool asciiBytesDecide(const Considerations& considerations) {
    return considerations.whiteSpace && considerations.hyphens && considerations.punctuation &&
           !considerations.numericStrings;
}

inline bool asciiEqual(std::string_view a, std::string_view b, bool caseSensitive) {
    if (a.size() != b.size()) return false;
    if (caseSensitive) return a == b;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

// Byte offset of the first occurrence of a non-empty needle at or after `from`, or npos.
inline size_t asciiFind(std::string_view hay, std::string_view needle, size_t from,
                        bool caseSensitive) {
    // Without letters case changes nothing: the library's search is much faster.
    if (caseSensitive || !hasAsciiLetter(needle)) return hay.find(needle, from);
    if (needle.empty() || hay.size() < needle.size()) return std::string_view::npos;
    const char first = asciiLower(needle[0]);
    for (size_t at = from; at + needle.size() <= hay.size(); ++at) {
        if (asciiLower(hay[at]) == first &&
            asciiEqual(hay.substr(at, needle.size()), needle, false))
            return at;
    }
    return std::string_view::npos;
}

}  // namespace quorvik::script::text::detail
