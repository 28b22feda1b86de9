// A signal as the log shows it: three lines, name, object and user information, then an
// empty line, a line "--" and an empty line:
//
//   name: org.example.Test.Ping
//   object: /org/example/Thing
//   userInfo: { who = x; arg1 = 3; }
//
//   --
//
#pragma once

#include <string>

#include "monitor/bus/observed_signal.h"

namespace quorvik::vorlane {

struct LogEntry {
    std::string name;      // "interface.member", the name scripts subscribe to
    std::string object;    // the object path, or "(null)" for a signal without one
    std::string userInfo;  // userInfoText of the arguments

    std::string text() const;
};

// "interface.member".
std::string signalName(const ObservedSignal& signal);

// What tells one signal from another for "show each once": the name followed directly by
// the object path, so the same signal from another object counts as new.
std::string notificationKey(const ObservedSignal& signal);

LogEntry logEntryFor(const ObservedSignal& signal);

}  // namespace quorvik::vorlane
