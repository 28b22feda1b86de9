// Delivering a command event to the operation a command family offers, as the event table
// does, and reading the answer back as a script would.
#pragma once

#include <optional>
#include <string_view>

#include "core/descriptor/apple_event.h"
#include "core/events/command_event_table.h"
#include "core/value/value_conversion.h"

namespace quorvik::testing {

// The operation's answer to the direct parameter; none when the reply has no direct
// parameter. Operations read only the direct parameter, so the event's class and ID are
// left empty.
inline std::optional<ScriptValue> answerOf(const core::CommandOperations& operations,
                                           std::string_view operation, const ScriptValue& direct) {
    AppleEvent event{FourCharCode(), FourCharCode()};
    event.setDirectParameter(*sendValue(direct));
    AppleEvent reply = AppleEvent::reply();
    operations.at(operation)(event, reply);
    const Descriptor* answer = reply.directParameter();
    return answer ? readAsValue(*answer) : std::nullopt;
}

}  // namespace quorvik::testing
