// Fuzz target: a descriptor from outside as the direct parameter of every command event the
// program has registered, and as a handler's result record. Commands and the interpreter
// must answer or skip, never crash, whatever they are given. The program runs on the
// headless backend, so synthetic keys and clicks are reported, never sent to this machine.
#include <cstdint>
#include <memory>
#include <string_view>

#include "commands/path_commands.h"
#include "core/descriptor/flatten.h"
#include "core/value/record_keys.h"
#include "core/value/value_conversion.h"
#include "core/value/value_description.h"
#include "platform/headless/headless_platform.h"
#include "program/tamsell_app_delegate.h"

namespace {

using namespace quorvik;

// A click holds the button for its press time; the fuzzed one is made 0, so that a run
// does not wait a tenth of a second (or ten) per input.
Descriptor withoutPressTime(const Descriptor& input) {
    std::optional<ScriptRecord> record = readAsRecord(input);
    if (!record) return input;
    ScriptRecord click = lowercaseKeyDictionary(*record);
    click.set("presssec", ScriptValue::ofInteger(0));
    std::optional<Descriptor> sent = sendValue(ScriptValue::ofRecord(std::move(click)));
    return sent ? *sent : input;
}

// The names of a result record's hot keys, once per entry, so that removing them takes
// every registration the record made and nothing grows from input to input.
ScriptList hotKeyNames(const ScriptRecord& record) {
    ScriptList names;
    const ScriptRecord keys = lowercaseKeyDictionary(record);
    const ScriptValue* entries = keys.find("hotkeylist");
    if (!entries || !entries->list()) return names;
    for (const ScriptValue& entry : *entries->list()) {
        const ScriptRecord* fields = expectedRecord(entry);
        if (!fields) continue;
        const ScriptRecord labels = lowercaseKeyDictionary(*fields);
        if (const ScriptValue* name = labels.find("name")) names.push_back(*name);
    }
    return names;
}

// One program for the whole run: its main script and init script do not exist, so the
// commands that run handlers find nothing to run.
program::TamsellAppDelegate& fuzzedProgram() {
    static platform::headless::HeadlessPlatform platform;
    static program::TamsellAppDelegate delegate(
        platform, {.applicationName = "Fuzz",
                   .mainScriptPath = "/nonexistent/quorvik-fuzz/main.scpt",
                   .systemLog = [](std::string_view) {}});
    return delegate;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Result<Descriptor> descriptor = unflatten(bytes);
    if (!descriptor) return 0;
    program::TamsellAppDelegate& delegate = fuzzedProgram();
    // Each input starts from an empty store: tables made by earlier inputs would only grow.
    delegate.scriptVarDic().init();
    const std::optional<ScriptList> items = readAsList(*descriptor);
    const bool changesFiles = items && !items->empty() &&
                              commands::pathOperationChangesFiles(description(items->front()));
    for (const auto& registration : delegate.commandEvents().registrations()) {
        // Sleeping is the command's whole point; a fuzzed length would only stall the run.
        // Starting programs is the shell commands' whole point; a fuzzed record could run
        // any program with any arguments.
        if (registration.eventClass == "Slee"_4cc || registration.eventClass == "Cmd_"_4cc)
            continue;
        // Path operations that move, copy, remove or trash files would do so on this machine.
        if (registration.eventClass == "Text"_4cc && registration.eventID == "Path"_4cc &&
            changesFiles)
            continue;
        AppleEvent event(registration.eventClass, registration.eventID);
        const bool isClick =
            registration.eventClass == "Post"_4cc && registration.eventID == "Clck"_4cc;
        event.setDirectParameter(isClick ? withoutPressTime(*descriptor) : *descriptor);
        (void)delegate.sendEvent(event);
    }
    // The same holds for a result record that starts a command.
    const std::optional<ScriptRecord> record = readAsRecord(*descriptor);
    if (record && lowercaseKeyDictionary(*record).find("command")) return 0;
    delegate.handleAppleScriptResult(*descriptor);
    delegate.stopQuitTimer();
    if (record) delegate.removeHotKey(hotKeyNames(*record));
    return 0;
}
