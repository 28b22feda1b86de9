// Which bus the monitor watches, and how much of it the bus lets it see.
#pragma once

#include <string>

namespace quorvik::vorlane {

enum class BusKind { session, system };

// How the monitor gets its signals, from the most the bus can show to the least.
enum class Coverage {
    // The connection is a monitor (org.freedesktop.DBus.Monitoring): every signal, those
    // broadcast and those sent to one connection.
    everySignal,
    // The bus refused monitoring but took a match rule with eavesdrop=true: every broadcast
    // signal, and the unicast signals its policy lets this connection eavesdrop on.
    eavesdropping,
    // The bus refused monitoring and eavesdropping: the broadcast signals only.
    broadcastOnly,
};

// "the session bus", "the system bus".
std::string busName(BusKind bus);

// One line for the user on what the monitor sees of the bus, and what it misses.
std::string coverageNote(BusKind bus, Coverage coverage);

}  // namespace quorvik::vorlane
