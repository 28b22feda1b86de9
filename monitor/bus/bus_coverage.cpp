#include "monitor/bus/bus_coverage.h"

namespace quorvik::vorlane {

std::string busName(BusKind bus) {
    switch (bus) {
        case BusKind::session:
            return "the session bus";
        case BusKind::system:
            return "the system bus";
    }
    return "the bus";
}

std::string coverageNote(BusKind bus, Coverage coverage) {
    const std::string name = busName(bus);
    switch (coverage) {
        case Coverage::everySignal:
            return "Monitoring " + name + ": every signal is shown, broadcast or unicast.";
        case Coverage::eavesdropping:
            return "Listening to " + name +
                   ", which refuses monitoring: every broadcast signal is shown, but unicast "
                   "signals (sent to one connection) only where its policy allows "
                   "eavesdropping; others are missed.";
        case Coverage::broadcastOnly:
            return "Listening to " + name +
                   ", which refuses monitoring and eavesdropping: only broadcast signals are "
                   "shown; unicast signals (sent to one connection) are missed.";
    }
    return {};
}

}  // namespace quorvik::vorlane
