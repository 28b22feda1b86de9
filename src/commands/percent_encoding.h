// Percent escapes of URI components in a chosen encoding: what a script needs to put a
// text into a query for a server that expects UTF-8, EUC-JP or Shift_JIS, and to read one
// back. Every operation gives no result when it cannot convert, never a partial text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands/named_encodings.h"

namespace quorvik::commands {

// Every character except the ASCII letters and digits and - _ . ! ~ * ' ( ) written as
// the bytes of its representation in the encoding, each as "%" and two upper-case hex
// digits (the set of ECMAScript's encodeURIComponent). Nothing when a character has no
// representation in the encoding.
std::optional<std::string> encodeURIComponent(std::string_view text,
                                              NamedEncoding encoding = NamedEncoding::utf8);

// The same in the encoding of a name (encodingNameToEncodingNumber); nothing for a name
// that names no encoding, even when the text has nothing to escape, so that a misspelt
// name shows at once.
std::optional<std::string> encodeURIComponentWithEncodingName(std::string_view text,
                                                              std::string_view encodingName);

// Each "+" as a space, then every escape decoded: each run of "%XX" escapes is read as
// bytes in the encoding, and the text between runs is kept. Nothing when an escape lacks
// its two hex digits or a run is not valid in the encoding; no escape is left in place.
std::optional<std::string> decodeURIComponent(std::string_view text,
                                              NamedEncoding encoding = NamedEncoding::utf8);

std::optional<std::string> decodeURIComponentWithEncodingName(std::string_view text,
                                                              std::string_view encodingName);

// The escapes decoded as decodeURIComponent does, with "+" kept: for the parts of a URL
// (paths, user names) where a plus sign is itself.
std::optional<std::string> percentDecoded(std::string_view text,
                                          NamedEncoding encoding = NamedEncoding::utf8);

}  // namespace quorvik::commands
