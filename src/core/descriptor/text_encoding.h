// Conversions between the text encodings that descriptors carry and the UTF-8 that the
// program uses inside. Malformed input never fails: each bad sequence becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace quorvik::text {

enum class ByteOrder { Little, Big };

// UTF-8 (possibly malformed) to well-formed UTF-8.
std::string sanitizeUtf8(std::string_view bytes);

// Whether the bytes are well-formed UTF-8: no stray or missing continuation bytes, no
// overlong forms, surrogates or code points past U+10FFFF.
bool isWellFormedUtf8(std::string_view bytes);

// The length of the bytes without a multi-byte sequence that they end in the middle of and
// that more bytes could still complete: how much of a stream read in pieces can be decoded
// now. Malformed bytes are not held back.
size_t completeUtf8PrefixLength(std::string_view bytes);

// UTF-8 to UTF-16 code units stored as bytes in the given order.
std::string utf8ToUtf16(std::string_view utf8, ByteOrder order = ByteOrder::Little);

// UTF-16 code units stored as bytes in the given order to UTF-8. An odd trailing byte and
// unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::string_view bytes, ByteOrder order = ByteOrder::Little);

// True when the texts are equal once ASCII letters are lower-cased (keywords and terms).
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Unicode lower case of UTF-8 text (root locale, full case mapping).
std::string toLowerCase(std::string_view utf8);

}  // namespace quorvik::text
