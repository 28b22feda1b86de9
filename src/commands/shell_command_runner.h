// The shell command runner: the script starts programs without waiting for them, and gets
// their output through a result handler, once at the end or piece by piece while they run.
//
// Each command runs on a thread of its own, which starts the program, keeps its output
// pipes drained and hands every report to the main thread, waiting until the handler has
// run. Everything else (the task table of running programs by name, the handler calls, the
// log) lives on the main thread, so it needs no lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_request.h"
#include "core/events/command_event_table.h"
#include "core/log/system_log.h"
#include "core/runner/handler_call.h"
#include "core/value/script_value.h"
#include "platform/child_process.h"
#include "platform/main_loop.h"

namespace quorvik::commands {

class ShellCommandRunner {
  public:
    ShellCommandRunner(platform::MainLoop& loop, core::RunHandler run, core::SystemLog log);
    // Ends every command, as terminateAll does.
    ~ShellCommandRunner();
    ShellCommandRunner(const ShellCommandRunner&) = delete;
    ShellCommandRunner& operator=(const ShellCommandRunner&) = delete;

    // Starts the command a command record describes on a thread of its own; without
    // "commandpath" it only logs "Command : parameter error". "doCommandResult" + handler
    // then gets (output, error, exit status or missing value while it runs, the record).
    // A program that cannot start reports empty texts and the status 127, and is logged.
    void doCommand(const ScriptRecord& command);

    // Asks the running programs to end (SIGTERM): all of them for the text "*", else those
    // kept under the record's "name", or under the record itself without one. Each still
    // makes its final report. Anything else does nothing.
    void terminateCommand(const ScriptValue& which);

    // At the program's end: every program is asked to end, killed if it does not within a
    // few seconds, and reaped; no report reaches the script any more.
    void terminateAll();

    // Offers handleAppleEvent_doCommand and handleAppleEvent_terminateCommand.
    void addCommands(core::CommandOperations& operations);

    // The programs running under a task key (a "name", or a command record without one).
    size_t runningCount(const ScriptValue& key) const;

  private:
    struct Link;
    class CommandThread;
    friend class CommandThread;

    struct StartedCommand {
        ScriptRecord command;
        ScriptValue key;
        std::string handler;
        // Once started; kept until the final report even when the table lets go of it.
        std::shared_ptr<platform::ChildProcess> process;
    };
    struct Task {
        ScriptValue key;
        std::vector<std::shared_ptr<platform::ChildProcess>> processes;
    };
    // What a command's thread hands to the main thread.
    struct Report {
        std::string output;
        std::string error;
        std::optional<int> status;  // none while the program runs
    };

    // The main thread's side of a command's thread.
    void addTaskToDic(uint64_t id, std::shared_ptr<platform::ChildProcess> process);
    void removeTaskFromDic(const ScriptValue& key, const platform::ChildProcess* process);
    void report(uint64_t id, const Report& report);
    void finish(uint64_t id, const platform::ChildProcess* process, const Report& report);
    void failedToStart(uint64_t id, const std::string& why);
    void callHandler(const StartedCommand& started, const Report& report);

    std::vector<Task>::iterator taskOf(const ScriptValue& key);

    core::RunHandler run_;
    core::SystemLog log_;
    std::shared_ptr<Link> link_;
    uint64_t nextId_ = 1;
    std::map<uint64_t, StartedCommand> startedCommands_;
    std::vector<Task> commandDicToTaskArrayDic_;
};

}  // namespace quorvik::commands
