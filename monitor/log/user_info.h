// The user information of a signal: its arguments as the tray program hands them to a
// script, a record with an entry per argument under "arg" and the argument's position
// ("arg0", "arg1"...), except that an a{sv} dictionary gives its own entries instead. A key
// met again (the same key in two dictionaries, a dictionary's key "arg1" beside a second
// argument) keeps its first place and takes the later value, as setting a record's entry
// does.
#pragma once

#include <string>

typedef struct _GVariant GVariant;

namespace quorvik::vorlane {

// The record as one line, "{ who = x; arg1 = 3; }", keys and values as valueText writes
// them; "(null)" for a signal without arguments, "{ }" for one whose only argument is an
// empty dictionary. `arguments` is the tuple of the arguments.
std::string userInfoText(GVariant* arguments);

}  // namespace quorvik::vorlane
