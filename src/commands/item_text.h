// How the text and URL commands read a positional item where they expect text: a Text as
// it is and a number in its text form (5 as "5"), as a script that writes a number where a
// text belongs would expect. Lists, records and constants hold no text for them.
#pragma once

#include <optional>
#include <string>

#include "core/value/script_value.h"
#include "core/value/value_description.h"

namespace quorvik::commands {

inline std::optional<std::string> itemText(const ScriptValue& item) {
    if (const std::string* text = item.text()) return *text;
    if (item.number()) return description(item);
    return std::nullopt;
}

}  // namespace quorvik::commands
