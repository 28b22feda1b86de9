#include "core/events/command_event_manager.h"

#include <algorithm>

namespace quorvik::core {

namespace {

constexpr int32_t kNotHandled = -1708;

}  // namespace

void CommandEventManager::registerOperation(FourCharCode eventClass, FourCharCode eventID,
                                            std::string name, CommandOperation operation) {
    Registration registration{eventClass, eventID, std::move(name), std::move(operation)};
    const auto existing = std::find_if(
        registrations_.begin(), registrations_.end(),
        [&](const Registration& r) { return r.eventClass == eventClass && r.eventID == eventID; });
    if (existing != registrations_.end()) {
        *existing = std::move(registration);
    } else {
        registrations_.push_back(std::move(registration));
    }
}

AppleEvent CommandEventManager::deliver(const AppleEvent& event) const {
    AppleEvent reply = AppleEvent::reply();
    const auto found =
        std::find_if(registrations_.begin(), registrations_.end(), [&](const Registration& r) {
            return r.eventClass == event.eventClass() && r.eventID == event.eventID();
        });
    if (found == registrations_.end()) {
        reply.setError(kNotHandled, "The AppleEvent was not handled by any handler.");
        return reply;
    }
    if (found->operation) found->operation(event, reply);
    return reply;
}

}  // namespace quorvik::core
