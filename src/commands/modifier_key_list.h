// The keys and mouse buttons that are down, as the list of names scripts receive.
#pragma once

#include "core/value/script_value.h"
#include "platform/input_state.h"

namespace quorvik::commands {

// The names of what is down, as texts in a fixed order: "control", "command", "shift",
// "option", "fn", "caps" (Caps Lock on), "eisuu", "kana", then "mouseButtonLeft",
// "mouseButtonRight", "mouseButtonCenter" and "mouseButton4" to "mouseButton8".
ScriptList getModsArray(const platform::ModifierState& state);

}  // namespace quorvik::commands
