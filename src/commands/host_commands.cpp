#include "commands/host_commands.h"

#include <chrono>
#include <thread>

#include "core/value/number_reading.h"
#include "core/value/value_conversion.h"
#include "core/value/value_description.h"

namespace quorvik::commands {

double secondsOf(const ScriptValue& value) {
    return realValueOf(value).value_or(0);
}

void addHostCommands(core::CommandOperations& operations, const bool& isDebugLog,
                     core::SystemLog systemLog) {
    operations["handleAppleEvent_sleep"] = [](const AppleEvent& event, AppleEvent&) {
        const Descriptor* input = event.directParameter();
        const auto value = input ? readAsValue(*input) : std::nullopt;
        const double seconds = value ? secondsOf(*value) : 0;
        if (seconds > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }
    };
    operations["handleAppleEvent_NSLog"] = [&isDebugLog, log = std::move(systemLog)](
                                               const AppleEvent& event, AppleEvent&) {
        if (!isDebugLog) return;
        const Descriptor* input = event.directParameter();
        const auto value = input ? readAsValue(*input) : std::nullopt;
        log(value ? description(*value) : "Unknown Value");
    };
}

}  // namespace quorvik::commands
