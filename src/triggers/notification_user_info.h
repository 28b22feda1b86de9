// What a distributed notification's handler receives besides the name: its object and its
// user information, kept to the texts and numbers a script can take. The same rules hold for
// a notification from the bus and one delivered by hand.
#pragma once

#include "core/value/script_value.h"

namespace quorvik::triggers {

// A text or a number as it is; anything else is missing value.
ScriptValue notificationObject(const ScriptValue& object);

// The entries whose values are texts or numbers, in their order (an empty record when there
// are none). A persistent ID ("Library PersistentID", "Playlist PersistentID", "PersistentID",
// "Persistent ID") becomes the 16 upper-case hexadecimal digits of its 64-bit value, "%016llX":
// its number, or the decimal integer its text starts with. Such IDs are unsigned 64-bit
// values a script's numbers do not hold exactly, and scripts compare them as texts.
ScriptRecord notificationUserInfo(const ScriptRecord& info);

}  // namespace quorvik::triggers
