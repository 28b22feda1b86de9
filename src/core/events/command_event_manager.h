// Command events: the Apple events a running script sends to the program to use its library
// of commands. Each operation is registered under a pair of codes (event class, event ID)
// and answers by setting the direct parameter of the reply; the manager delivers an event to
// its operation at once, so an event sent while a handler runs is handled nested in it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/base/four_char_code.h"
#include "core/descriptor/apple_event.h"

namespace quorvik::core {

using CommandOperation = std::function<void(const AppleEvent& event, AppleEvent& reply)>;

class CommandEventManager {
  public:
    struct Registration {
        FourCharCode eventClass;
        FourCharCode eventID;
        std::string name;            // the operation's name, for the log and for tests
        CommandOperation operation;  // empty: registered without an operation
    };

    // Binds a pair of codes to an operation; a later registration of the same pair
    // replaces the earlier one in its place.
    void registerOperation(FourCharCode eventClass, FourCharCode eventID, std::string name,
                           CommandOperation operation);

    // The reply to an event: what its operation set (an operation that answers nothing
    // leaves it empty); -1708 "The AppleEvent was not handled by any handler." for a pair
    // that nothing is registered under.
    AppleEvent deliver(const AppleEvent& event) const;

    // In the order of registration.
    const std::vector<Registration>& registrations() const { return registrations_; }

  private:
    std::vector<Registration> registrations_;
};

}  // namespace quorvik::core
