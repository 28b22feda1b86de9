// Reading a command event's direct parameter and answering with a value: what every command
// family does first and last.
#pragma once

#include <optional>

#include "core/descriptor/apple_event.h"
#include "core/value/value_conversion.h"

namespace quorvik::core {

// The direct parameter as a value; nothing when the event has none or it reads as none.
inline std::optional<ScriptValue> directValue(const AppleEvent& event) {
    const Descriptor* input = event.directParameter();
    return input ? readAsValue(*input) : std::nullopt;
}

// The direct parameter read as a list; nothing to work on when it has no list reading.
inline std::optional<ScriptList> directItems(const AppleEvent& event) {
    const Descriptor* input = event.directParameter();
    return input ? readAsList(*input) : std::nullopt;
}

// Sets the reply's direct parameter; no value leaves the reply empty.
inline void answer(AppleEvent& reply, const std::optional<ScriptValue>& value) {
    if (!value) return;
    if (auto sent = sendValue(*value)) reply.setDirectParameter(std::move(*sent));
}

}  // namespace quorvik::core
