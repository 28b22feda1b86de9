#include "commands/shell_command_runner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/descriptor/text_encoding.h"
#include "core/events/command_values.h"
#include "core/value/value_conversion.h"

namespace quorvik::commands {

namespace {

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

// The longest a command's thread waits in one go: it wakes earlier for output and for the
// end of its program, so this only bounds a wait that nothing ends.
constexpr Seconds kLongWait = 1h;
// At the program's end: how long programs get to end after SIGTERM, then after SIGKILL.
constexpr auto kTermGrace = 3s;
constexpr auto kKillGrace = 10s;
// The exit status reported for a program that could not be started, as shells do.
constexpr int kCannotStartStatus = 127;

// A stream's bytes as text; bytes that are not UTF-8 give the empty text.
std::string decoded(std::string bytes) {
    return text::isWellFormedUtf8(bytes) ? std::move(bytes) : std::string();
}

int statusOf(const platform::ProcessEnd& end) {
    return end.code;
}

}  // namespace

// What the main thread and the command threads share. A thread hands work to the main
// thread and waits for it, unless the runner has been cancelled (the program ends): then
// no work of its is run any more, so work never outlives the runner it refers to.
struct ShellCommandRunner::Link : std::enable_shared_from_this<Link> {
    explicit Link(platform::MainLoop& mainLoop) : loop(mainLoop) {}

    // Runs the work on the main thread and waits until it has run; false when the runner
    // was cancelled first.
    bool callOnMain(std::function<void()> work) {
        auto done = std::make_shared<bool>(false);
        std::unique_lock lock(mutex);
        if (cancelled) return false;
        // Posted while holding the lock: once cancel() returns, nothing posts any more.
        loop.post([self = shared_from_this(), done, work = std::move(work)] {
            {
                std::lock_guard guard(self->mutex);
                if (self->cancelled) return;
            }
            work();
            std::lock_guard guard(self->mutex);
            *done = true;
            self->changed.notify_all();
        });
        changed.wait(lock, [&] { return *done || cancelled; });
        return *done;
    }

    void cancel() {
        std::lock_guard lock(mutex);
        cancelled = true;
        changed.notify_all();
    }

    // Whether every thread has ended within the time.
    bool waitForThreads(std::chrono::seconds time) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, time, [&] { return runningThreads == 0; });
    }

    platform::MainLoop& loop;
    std::mutex mutex;
    std::condition_variable changed;
    bool cancelled = false;
    int runningThreads = 0;
};

// One command on its own thread: starts the program and reports its output. It touches no
// script value and no state of the runner; all of that happens in the work it hands to the
// main thread.
class ShellCommandRunner::CommandThread {
  public:
    CommandThread(ShellCommandRunner& runner, uint64_t id, CommandRequest request)
        : link_(runner.link_), runner_(&runner), id_(id), request_(std::move(request)) {}

    void run() {
        auto started = platform::ChildProcess::start(request_.launch);
        if (!started) {
            const std::string why = started.error().message;
            toMain([runner = runner_, id = id_, why] { runner->failedToStart(id, why); });
            return;
        }
        const std::shared_ptr<platform::ChildProcess> process = std::move(*started);
        // Weak: work that is never run (the program is ending) must not keep it alive, so
        // that it ends with this thread.
        const std::weak_ptr<platform::ChildProcess> handed = process;
        if (!toMain(
                [runner = runner_, id = id_, handed] { runner->addTaskToDic(id, handed.lock()); }))
            return;
        if (request_.interval) {
            reportByInterval(*process, Seconds(*request_.interval));
        } else {
            reportOnce(*process);
        }
    }

  private:
    using Stream = platform::ChildProcess::Stream;

    bool toMain(std::function<void()> work) { return link_->callOnMain(std::move(work)); }

    bool report(Report report) {
        return toMain([runner = runner_, id = id_, report = std::move(report)] {
            runner->report(id, report);
        });
    }
    void finish(const platform::ChildProcess& process, Report report) {
        toMain([runner = runner_, id = id_, process = &process, report = std::move(report)] {
            runner->finish(id, process, report);
        });
    }

    // Waits for the end, draining both pipes all along, and reports everything at once.
    void reportOnce(platform::ChildProcess& process) {
        std::string output, error;
        std::optional<platform::ProcessEnd> end;
        while (!(end = process.end()))
            process.pump(kLongWait, output, error);
        process.pump(Seconds(0), output, error);  // written just before it ended
        finish(process, {decoded(std::move(output)), decoded(std::move(error)), statusOf(*end)});
    }

    // Reports the chosen stream every interval while the program runs, then a last time
    // with its status. Both pipes are drained all along; the other stream is dropped.
    void reportByInterval(platform::ChildProcess& process, Seconds seconds) {
        // Bounded so that the clock's arithmetic cannot overflow (some 30 years).
        const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::min(seconds, Seconds(1e9)));
        const Stream stream = request_.reportsError ? Stream::error : Stream::output;
        std::string output, error;
        std::string& reported = request_.reportsError ? error : output;
        std::string& other = request_.reportsError ? output : error;
        for (;;) {
            drainUntil(process, std::chrono::steady_clock::now() + interval, output, error, other);
            // The read waits for at least one byte, unless the stream or the program ends.
            while (reported.empty() && !process.hasEnded(stream) && !process.end())
                process.pump(kLongWait, output, error);
            const std::optional<platform::ProcessEnd> end = process.end();
            if (end) process.pump(Seconds(0), output, error);  // written after the last read
            other.clear();
            // While it runs, a character cut at the chunk's end waits for its other bytes.
            const size_t length = end ? reported.size() : text::completeUtf8PrefixLength(reported);
            std::string chunk = decoded(reported.substr(0, length));
            reported.erase(0, length);
            std::optional<int> status;
            if (end) status = statusOf(*end);
            Report next{request_.reportsError ? "" : chunk, request_.reportsError ? chunk : "",
                        status};
            if (end) return finish(process, std::move(next));
            if (!chunk.empty() && !report(std::move(next))) return;
        }
    }

    // Sleeps until the time while keeping the pipes drained (what is read of the stream not
    // reported is dropped at once); returns early once the program and both of its streams
    // have ended.
    static void drainUntil(platform::ChildProcess& process,
                           std::chrono::steady_clock::time_point until, std::string& output,
                           std::string& error, std::string& dropped) {
        for (auto now = std::chrono::steady_clock::now(); now < until;
             now = std::chrono::steady_clock::now()) {
            if (process.hasEnded(Stream::output) && process.hasEnded(Stream::error) &&
                process.end()) {
                return;
            }
            process.pump(until - now, output, error);
            dropped.clear();
        }
    }

    std::shared_ptr<Link> link_;
    ShellCommandRunner* runner_;  // used only in work run on the main thread
    uint64_t id_;
    CommandRequest request_;
};

ShellCommandRunner::ShellCommandRunner(platform::MainLoop& loop, core::RunHandler run,
                                       core::SystemLog log)
    : run_(std::move(run)), log_(std::move(log)), link_(std::make_shared<Link>(loop)) {}

ShellCommandRunner::~ShellCommandRunner() {
    terminateAll();
}

void ShellCommandRunner::doCommand(const ScriptRecord& command) {
    std::optional<CommandRequest> request = commandRequestOf(command);
    if (!request) {
        log_("Command : parameter error");
        return;
    }
    {
        std::lock_guard lock(link_->mutex);
        if (link_->cancelled) return;
        ++link_->runningThreads;
    }
    const uint64_t id = nextId_++;
    startedCommands_[id] = {command, taskKeyOf(command), request->handler, nullptr};
    auto threadDone = [link = link_] {
        std::lock_guard lock(link->mutex);
        --link->runningThreads;
        link->changed.notify_all();
    };
    try {
        std::thread([thread = CommandThread(*this, id, std::move(*request)), threadDone]() mutable {
            thread.run();
            threadDone();
        }).detach();
    } catch (const std::system_error& error) {
        threadDone();
        startedCommands_.erase(id);
        log_(std::string("Command : cannot start a thread: ") + error.what());
    }
}

void ShellCommandRunner::terminateCommand(const ScriptValue& which) {
    if (const std::string* text = which.text(); text && *text == "*") {
        for (const Task& task : commandDicToTaskArrayDic_) {
            for (const auto& process : task.processes)
                process->terminate();
        }
        commandDicToTaskArrayDic_.clear();
        return;
    }
    const ScriptRecord* command = expectedRecord(which);
    if (!command) return;
    const auto task = taskOf(taskKeyOf(*command));
    if (task == commandDicToTaskArrayDic_.end()) return;
    for (const auto& process : task->processes)
        process->terminate();
    commandDicToTaskArrayDic_.erase(task);
}

void ShellCommandRunner::terminateAll() {
    link_->cancel();
    // Every program started and not yet reported ended, in the table or not. Programs
    // starting meanwhile end with their thread, which sees the cancellation.
    std::vector<std::shared_ptr<platform::ChildProcess>> running;
    for (const auto& [id, started] : startedCommands_) {
        if (started.process) running.push_back(started.process);
    }
    for (const auto& process : running)
        process->terminate();
    if (!link_->waitForThreads(kTermGrace)) {
        for (const auto& process : running)
            process->kill();
        if (!link_->waitForThreads(kKillGrace)) {
            log_("Command : a command thread did not end; leaving it behind");
        }
    }
    commandDicToTaskArrayDic_.clear();
    startedCommands_.clear();
}

void ShellCommandRunner::addCommands(core::CommandOperations& operations) {
    operations["handleAppleEvent_doCommand"] = [this](const AppleEvent& event, AppleEvent&) {
        const Descriptor* input = event.directParameter();
        if (!input) return;
        if (const std::optional<ScriptRecord> command = readAsRecord(*input)) doCommand(*command);
    };
    operations["handleAppleEvent_terminateCommand"] = [this](const AppleEvent& event, AppleEvent&) {
        if (const std::optional<ScriptValue> which = core::directValue(event))
            terminateCommand(*which);
    };
}

size_t ShellCommandRunner::runningCount(const ScriptValue& key) const {
    const auto task =
        std::find_if(commandDicToTaskArrayDic_.begin(), commandDicToTaskArrayDic_.end(),
                     [&](const Task& each) { return each.key == key; });
    return task == commandDicToTaskArrayDic_.end() ? 0 : task->processes.size();
}

std::vector<ShellCommandRunner::Task>::iterator ShellCommandRunner::taskOf(const ScriptValue& key) {
    return std::find_if(commandDicToTaskArrayDic_.begin(), commandDicToTaskArrayDic_.end(),
                        [&](const Task& task) { return task.key == key; });
}

void ShellCommandRunner::addTaskToDic(uint64_t id,
                                      std::shared_ptr<platform::ChildProcess> process) {
    const auto started = startedCommands_.find(id);
    if (started == startedCommands_.end()) return;
    started->second.process = process;
    auto task = taskOf(started->second.key);
    if (task == commandDicToTaskArrayDic_.end())
        task = commandDicToTaskArrayDic_.insert(task, Task{started->second.key, {}});
    task->processes.push_back(std::move(process));
}

void ShellCommandRunner::removeTaskFromDic(const ScriptValue& key,
                                           const platform::ChildProcess* process) {
    const auto task = taskOf(key);
    if (task == commandDicToTaskArrayDic_.end()) return;
    std::erase_if(task->processes, [&](const auto& each) { return each.get() == process; });
    // An emptied entry goes too: keys that are whole records would otherwise pile up for
    // as long as the program runs.
    if (task->processes.empty()) commandDicToTaskArrayDic_.erase(task);
}

void ShellCommandRunner::report(uint64_t id, const Report& report) {
    const auto started = startedCommands_.find(id);
    if (started == startedCommands_.end()) return;
    // A copy: the handler may start or end commands, which changes the table.
    const StartedCommand command = started->second;
    callHandler(command, report);
}

void ShellCommandRunner::finish(uint64_t id, const platform::ChildProcess* process,
                                const Report& report) {
    const auto started = startedCommands_.find(id);
    if (started == startedCommands_.end()) return;
    const StartedCommand command = std::move(started->second);
    startedCommands_.erase(started);
    if (process) removeTaskFromDic(command.key, process);
    callHandler(command, report);
}

void ShellCommandRunner::failedToStart(uint64_t id, const std::string& why) {
    log_("Command : " + why);
    finish(id, nullptr, {"", "", kCannotStartStatus});
}

void ShellCommandRunner::callHandler(const StartedCommand& started, const Report& report) {
    if (started.handler.empty()) return;
    run_("doCommandResult" + started.handler,
         {ScriptValue::ofText(report.output), ScriptValue::ofText(report.error),
          report.status ? ScriptValue::ofInteger(*report.status) : ScriptValue::missingValue(),
          ScriptValue::ofRecord(started.command)});
}

}  // namespace quorvik::commands
