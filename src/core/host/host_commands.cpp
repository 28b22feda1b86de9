#include "core/host/host_commands.h"

#include <charconv>
#include <chrono>
#include <thread>

#include "core/value/value_conversion.h"
#include "core/value/value_description.h"

namespace quorvik::core {

double secondsOf(const ScriptValue& value) {
    if (const Number* number = value.number()) return number->asDouble();
    const std::string* text = value.text();
    if (!text) return 0;
    const size_t start = text->find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return 0;
    double seconds = 0;
    const char* begin = text->data() + start;
    if (*begin == '+') ++begin;  // from_chars reads no plus sign
    const auto parsed = std::from_chars(begin, text->data() + text->size(), seconds);
    return parsed.ec == std::errc() ? seconds : 0;
}

void registerHostCommands(CommandEventManager& manager, const bool& isDebugLog,
                          SystemLog systemLog) {
    manager.registerOperation(
        "Slee"_4cc, "p___"_4cc, "handleAppleEvent_sleep", [](const AppleEvent& event, AppleEvent&) {
            const Descriptor* input = event.directParameter();
            const auto value = input ? readAsValue(*input) : std::nullopt;
            const double seconds = value ? secondsOf(*value) : 0;
            if (seconds > 0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            }
        });
    manager.registerOperation(
        "Debu"_4cc, "gLog"_4cc, "handleAppleEvent_NSLog",
        [&isDebugLog, log = std::move(systemLog)](const AppleEvent& event, AppleEvent&) {
            if (!isDebugLog) return;
            const Descriptor* input = event.directParameter();
            const auto value = input ? readAsValue(*input) : std::nullopt;
            log(value ? description(*value) : "Unknown Value");
        });
}

}  // namespace quorvik::core
