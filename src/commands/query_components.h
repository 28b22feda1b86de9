// Query texts ("x=1&y=a+b&x=2") as records of lists, the way scripts receive the query of
// a URL: {x:{"1", "2"}, y:{"a b"}}.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/value/script_value.h"

namespace quorvik::commands {

// Each "+" as a space, then the percent escapes decoded as UTF-8; nothing when an escape
// is malformed or does not decode.
std::optional<std::string> stringByDecodingURLFormat(std::string_view text);

// The query as a record: the pairs between "&" are split at "=", key before the first,
// value up to the second (the rest is dropped); a pair without "=" is skipped. Keys and
// values are decoded with stringByDecodingURLFormat, or kept as written when they do not
// decode. Each key (case-sensitive) holds the list of its values in query order.
ScriptRecord dictionaryFromQueryComponents(std::string_view query);

}  // namespace quorvik::commands
