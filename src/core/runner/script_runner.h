// The script runner: every script event of the program ends here, as a run of a named
// handler of the main script with arguments. It extends the arguments with the two
// application records, cleans the handler's name, reloads the script when its file
// changed, runs the handler on the main thread, logs a failure (switching off an event
// whose handler the script lacks), and hands what the handler returned to the result
// record interpreter.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/descriptor/descriptor.h"
#include "core/log/system_log.h"
#include "core/runner/main_script.h"
#include "core/switchboard/event_switchboard.h"
#include "core/value/script_value.h"

namespace quorvik::core {

class ScriptRunner {
  public:
    struct Hooks {
        // makeArgv: the arguments followed by the active and the current application records.
        std::function<ScriptList(ScriptList arguments)> makeArgv;
        // handleAppleScriptResult, after a run that did not fail.
        std::function<void(const Descriptor& result)> handleResult;
        SystemLog systemLog;
    };

    // The flag is the delegate's isLogAppleScriptError, read at each failed run; the
    // application name fills the error log line.
    ScriptRunner(MainScript& mainScript, EventSwitchboard& switchboard,
                 const bool& isLogAppleScriptError, std::string applicationName, Hooks hooks);

    // Runs the handler of the main script with the arguments (and the two records).
    void doAppleScriptWithFunction(std::string_view name, ScriptList argv);

    // The same run with its inputs in one list {name, arguments}, so that it can be handed
    // to the main thread or delayed. Anything else runs nothing.
    void doAppleScriptWithArray(const ScriptList& nameAndArguments);

    // When the switchboard enables the event: runs "do" followed by its name with no
    // arguments of its own and answers true; otherwise runs nothing and answers false.
    bool doAppleScriptWithEvent(std::string_view eventName);

    void releaseMainScriptIfChanged() { mainScript_.releaseIfChanged(); }

    // Stores the loaded main script with its current state into the file; false when no
    // script is loaded or the file cannot be written.
    bool saveToFile(const std::string& path);

  private:
    void reportFailure(const std::string& cleanedName, int32_t number, const std::string& message);

    MainScript& mainScript_;
    EventSwitchboard& switchboard_;
    const bool& isLogAppleScriptError_;
    std::string applicationName_;
    Hooks hooks_;
};

}  // namespace quorvik::core
