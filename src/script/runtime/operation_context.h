// OperationContext: what the value operations depend on besides their operands.
//
// The evaluator owns one per running script and updates it as considering/ignoring blocks
// and `set text item delimiters` run; the operations only read it. Keeping it explicit
// (never global) lets several scripts run side by side with their own settings.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/dates/script_date.h"
#include "script/runtime/value.h"
#include "script/text/considerations.h"

namespace quorvik::script {

// How the values the runtime cannot look into are shown: script objects, references and
// handlers belong to the evaluator, which knows their names and specifiers. Unset hooks
// show a script as «script», a reference as «reference» and a handler as «handler».
struct DisplayHooks {
    // The script object's name ("Joe" shows as «script Joe»); empty for an unnamed one.
    std::function<std::string(const Value& script)> scriptName;
    // The reference's specifier in source form ("item 4 of {1, 2, 3, 4}").
    std::function<std::string(const Value& reference)> referenceSource;
    // The handler's name ("greet" shows as «handler greet»).
    std::function<std::string(const Value& handler)> handlerName;
};

struct OperationContext {
    // The current considering/ignoring attributes.
    text::Considerations considerations;
    // AppleScript's text item delimiters; list-to-text coercion joins with the first one.
    std::vector<std::string> textItemDelimiters{""};
    // A uniformly chosen integer in [low, high], for `some item`. Unset: a fresh
    // std::random_device draw.
    std::function<int64_t(int64_t low, int64_t high)> randomInRange;
    // "Now", for text-to-date coercions of texts that give only a time. Unset: the clock.
    std::function<core::dates::ScriptDate()> currentDate;
    DisplayHooks display;
};

}  // namespace quorvik::script
