// Script: a compiled script ready to run, the scripting component's public face.
//
//   auto script = Script::compile(source, host);       // syntax errors: -2741 with a range
//   auto result = (*script)->run();                      // the run handler
//   auto answer = (*script)->callHandler("doclick", args);  // a handler by name
//
// A Script keeps its properties and globals from run to run. It holds no global state, so
// several scripts can run side by side; a run can be stopped from another thread.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "core/descriptor/descriptor.h"
#include "script/engine/interpreter.h"
#include "script/engine/script_host.h"
#include "script/runtime/script_error.h"

namespace quorvik::script {

struct LineColumn {
    uint32_t line = 1;    // 1-based
    uint32_t column = 1;  // 1-based, in characters
};

// Where a byte offset of the source lies.
LineColumn lineColumnOf(std::string_view source, uint32_t offset);

class Script {
  public:
    static ScriptResult<std::unique_ptr<Script>> compile(std::string source, ScriptHost& host);
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // Runs the run handler: its result, or Nothing when it gives none (or there is none).
    ScriptResult<Value> run();

    // Runs a handler with positional arguments. A missing handler fails with -1708 and the
    // message "The AppleEvent was not handled by any handler."
    ScriptResult<Value> callHandler(std::string_view name, std::vector<Value> arguments);

    // The same with the arguments as a list descriptor and the result as a descriptor (Null
    // when the handler gives nothing; a script object as a reference of type 'scpt'), as
    // the program calls handlers.
    ScriptResult<Descriptor> callHandler(std::string_view name, const Descriptor& arguments);

    // Runs a subroutine event (class 'ascr', ID 'psbr', the handler's name under 'snam',
    // the arguments as a list under '----', absent when there are none), as the program
    // runs every handler: the result as a descriptor (Null when the handler gives nothing)
    // or the script's error. Any other event fails with -1708.
    ScriptResult<Descriptor> execute(const AppleEvent& event);

    // The script's state, its top-level properties and its globals, as a record descriptor
    // {properties: {name: value, …}, globals: {name: value, …}} with user labels. Values
    // without a descriptor form (script objects) and unset globals are left out, and keep
    // their initial values when the state is restored.
    ScriptResult<Descriptor> state() const;
    // Sets the properties and globals of a state that the script declares; the others are
    // passed over, so a state survives edits of the source.
    ScriptResult<void> restoreState(const Descriptor& state);

    // Asks a run in progress to stop (from any thread): it fails with -128.
    void requestStop() { stop_->store(true); }

    const std::string& source() const { return unit_->source; }
    std::string sourceText(const Value& value) const { return interpreter_.sourceText(value); }
    const Value& topLevel() const { return object_; }
    Interpreter& interpreter() { return interpreter_; }

  private:
    Script(std::shared_ptr<ScriptUnit> unit, ScriptHost& host);

    std::shared_ptr<ScriptUnit> unit_;
    std::shared_ptr<std::atomic<bool>> stop_;
    Interpreter interpreter_;
    Value object_;
};

}  // namespace quorvik::script
