#include "commands/command_request.h"

#include <cmath>

#include "core/descriptor/text_encoding.h"
#include "core/file/user_folders.h"
#include "core/value/number_reading.h"
#include "core/value/record_keys.h"
#include "core/value/value_description.h"

namespace quorvik::commands {

std::optional<CommandRequest> commandRequestOf(const ScriptRecord& command) {
    const ScriptRecord keys = lowercaseKeyDictionary(command);
    const ScriptValue* path = keys.find("commandpath");
    if (!path) return std::nullopt;

    CommandRequest request;
    request.launch.executablePath = description(*path);
    if (const ScriptValue* arguments = keys.find("argvlist")) {
        if (const ScriptList* items = arguments->list()) {
            for (const ScriptValue& item : *items)
                request.launch.arguments.push_back(description(item));
        } else {
            request.launch.arguments.push_back(description(*arguments));
        }
    }
    const ScriptValue* folder = keys.find("currentdirectory");
    request.launch.workingDirectory = file::expandTildeInPath(folder ? description(*folder) : "~/");
    if (const ScriptValue* handler = keys.find("handler")) request.handler = description(*handler);
    if (const ScriptValue* interval = keys.find("interval")) {
        const double seconds = realValueOf(*interval).value_or(0);
        request.interval = seconds > 0 && std::isfinite(seconds) ? seconds : 1.0;
    }
    if (const ScriptValue* outputType = keys.find("outputtype")) {
        request.reportsError = text::equalsIgnoringAsciiCase(description(*outputType), "error");
    }
    return request;
}

ScriptValue taskKeyOf(const ScriptRecord& command) {
    const ScriptRecord keys = lowercaseKeyDictionary(command);
    if (const ScriptValue* name = keys.find("name")) return *name;
    return ScriptValue::ofRecord(command);
}

}  // namespace quorvik::commands
