// The URL command ('Text'/'URL_'): {operation, subject, encoding name} percent-encodes or
// decodes a URI component, escapes HTML, or parses a URL into a record.
//
//   {"encodeURIComponent", "a b&c"}            "a%20b%26c"
//   {"encodeURIComponent", "日本", "sjis"}     "%93%FA%96%7B"
//   {"parseURL", "http://h/a?x=1&x=2"}         {scheme:"http", ..., queryRecord:{x:{"1", "2"}}}
#pragma once

#include <optional>

#include "core/events/command_event_table.h"
#include "core/value/script_value.h"

namespace quorvik::commands {

// The answer to the command's items: none for fewer than two items. The operation (any
// letter case) is "encodeuricomponent" or "decodeuricomponent" (in the encoding named by a
// third item that is a non-empty text, else UTF-8), "parseurl" (the URL record with
// "queryRecord" and "URL", the subject as given), "htmlspecialchars" or
// "decodehtmlspecialchars". Missing value for any other name, a subject that is not text
// or a number, a conversion that fails and a subject that is not a URL.
std::optional<ScriptValue> textURL(const ScriptList& items);

// Offers handleAppleEvent_textURL.
void addURLCommands(core::CommandOperations& operations);

}  // namespace quorvik::commands
