#include "monitor/log/log_entry.h"

#include "monitor/log/user_info.h"

namespace quorvik::vorlane {

std::string LogEntry::text() const {
    return "name: " + name + "\nobject: " + object + "\nuserInfo: " + userInfo + "\n\n--\n\n";
}

std::string signalName(const ObservedSignal& signal) {
    std::string name(signal.interface);
    name += '.';
    name += signal.member;
    return name;
}

std::string notificationKey(const ObservedSignal& signal) {
    return signalName(signal) + std::string(signal.path);
}

LogEntry logEntryFor(const ObservedSignal& signal) {
    return LogEntry{
        .name = signalName(signal),
        .object = signal.path.empty() ? "(null)" : std::string(signal.path),
        .userInfo = userInfoText(signal.arguments),
    };
}

}  // namespace quorvik::vorlane
