#include "core/runner/script_runner.h"

#include "core/descriptor/text_encoding.h"
#include "core/runner/run_naming.h"
#include "core/value/value_conversion.h"
#include "script/engine/script_file.h"

namespace quorvik::core {

namespace {

constexpr int32_t kCantMakeInto = -1700;

}  // namespace

ScriptRunner::ScriptRunner(MainScript& mainScript, EventSwitchboard& switchboard,
                           const bool& isLogAppleScriptError, std::string applicationName,
                           Hooks hooks)
    : mainScript_(mainScript),
      switchboard_(switchboard),
      isLogAppleScriptError_(isLogAppleScriptError),
      applicationName_(std::move(applicationName)),
      hooks_(std::move(hooks)) {}

void ScriptRunner::doAppleScriptWithFunction(std::string_view name, ScriptList argv) {
    const ScriptList arguments = hooks_.makeArgv(std::move(argv));
    const std::string cleanedName = cleanHandlerName(name);
    mainScript_.releaseIfChanged();
    auto loaded = mainScript_.script();
    if (!loaded) return;  // no script file: nothing runs, nothing is reported
    if (!*loaded) {
        reportFailure(cleanedName, loaded->error().number, loaded->error().message);
        return;
    }
    // The run holds the script, so a nested run that reloads the file does not end it.
    const std::shared_ptr<script::Script> script = **loaded;
    std::optional<Descriptor> sent = sendList(arguments);
    if (!sent) {
        reportFailure(cleanedName, kCantMakeInto, "Can't make the arguments into a list.");
        return;
    }
    auto result =
        script->execute(AppleEvent::subroutine(text::toLowerCase(cleanedName), std::move(*sent)));
    if (!result) {
        reportFailure(cleanedName, result.error().number, result.error().message);
        return;
    }
    hooks_.handleResult(std::move(*result));
}

void ScriptRunner::reportFailure(const std::string& cleanedName, int32_t number,
                                 const std::string& message) {
    const bool handlerMissing = isMissingHandlerError(number, message);
    // A missing handler of an event that was sent under "*" switches the event off quietly.
    const std::optional<std::string> event =
        switchboard_.takeFailedRun(cleanedName, handlerMissing);
    if (!(event && handlerMissing) && isLogAppleScriptError_) {
        hooks_.systemLog(scriptErrorLogLine(number, applicationName_, cleanedName, message));
    }
}

void ScriptRunner::doAppleScriptWithArray(const ScriptList& nameAndArguments) {
    if (nameAndArguments.size() != 2) return;
    const std::string* name = nameAndArguments[0].text();
    const ScriptList* arguments = nameAndArguments[1].list();
    if (name && arguments) doAppleScriptWithFunction(*name, *arguments);
}

bool ScriptRunner::doAppleScriptWithEvent(std::string_view eventName) {
    if (!switchboard_.isDoEvent(eventName)) return false;
    doAppleScriptWithFunction("do" + std::string(eventName), {});
    return true;
}

bool ScriptRunner::saveToFile(const std::string& path) {
    const std::shared_ptr<script::Script> loaded = mainScript_.loaded();
    return loaded && bool(script::storeScriptFile(*loaded, path));
}

}  // namespace quorvik::core
