#include "core/runner/runner_commands.h"

#include "core/value/record_keys.h"
#include "core/value/value_conversion.h"

namespace quorvik::core {

void addRunnerCommands(CommandOperations& operations, RunnerCommandTargets targets) {
    operations["handleAppleEvent_runHandler"] = [run = std::move(targets.runHandler)](
                                                    const AppleEvent& event, AppleEvent&) {
        const Descriptor* input = event.directParameter();
        std::optional<ScriptRecord> record = input ? readAsRecord(*input) : std::nullopt;
        if (!record) return;
        const ScriptRecord lowerCased = lowercaseKeyDictionary(*record);
        const ScriptValue* handler = lowerCased.find("handler");
        const std::string* name = handler ? handler->text() : nullptr;
        if (!name) return;
        run("doHandler" + *name, ScriptList{ScriptValue::ofRecord(std::move(*record))});
    };
    operations["handleAppleEvent_handleResult"] = [apply = std::move(targets.handleResult)](
                                                      const AppleEvent& event, AppleEvent&) {
        if (const Descriptor* input = event.directParameter()) apply(*input);
    };
}

}  // namespace quorvik::core
