// One signal as the bus monitor saw it. The texts and the arguments belong to the message:
// they are valid during the call that hands the signal over, and copied by whoever keeps
// them.
#pragma once

#include <string_view>

typedef struct _GVariant GVariant;

namespace quorvik::vorlane {

struct ObservedSignal {
    std::string_view sender;     // the sender's unique name, or "" on a bus that gives none
    std::string_view path;       // the object path (the bus requires one on every signal)
    std::string_view interface;  // "org.example.Test"
    std::string_view member;     // "Ping"
    GVariant* arguments;         // a tuple of the arguments, "()" for none
};

}  // namespace quorvik::vorlane
