// Shell commands started and reported per second: /bin/true through the runner (a thread,
// the spawn, the pipes drained, the report handed to the main loop), its process alone, and
// the floor the system sets, a bare posix_spawn and waitpid of the same program.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include "commands/shell_command_runner.h"

extern char** environ;

namespace quorvik {
namespace {

using namespace std::chrono_literals;

void BM_ShellCommandRunner_True(benchmark::State& state) {
    const auto batch = size_t(state.range(0));
    platform::MainLoop loop;
    size_t reports = 0;
    commands::ShellCommandRunner runner(
        loop, [&](std::string_view, ScriptList) { ++reports; }, [](std::string_view) {});
    ScriptRecord command;
    command.set("commandpath", ScriptValue::ofText("/bin/true"));
    command.set("handler", ScriptValue::ofText("Done"));
    for (auto _ : state) {
        reports = 0;
        for (size_t i = 0; i < batch; ++i)
            runner.doCommand(command);
        if (!loop.iterateUntil([&] { return reports == batch; }, 60s)) {
            state.SkipWithError("the reports did not all come");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(batch));
}
BENCHMARK(BM_ShellCommandRunner_True)
    ->Arg(1)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The runner's process alone, on this thread: pipes, pidfd, the spawn and the drained end.
void BM_ChildProcess_True(benchmark::State& state) {
    const platform::ProcessLaunch launch{.executablePath = "/bin/true"};
    for (auto _ : state) {
        auto process = platform::ChildProcess::start(launch);
        if (!process) {
            state.SkipWithError("/bin/true did not start");
            break;
        }
        std::string output, error;
        while (!(*process)->end())
            (*process)->pump(std::chrono::seconds(10), output, error);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ChildProcess_True)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainSpawn_True(benchmark::State& state) {
    const auto batch = size_t(state.range(0));
    char path[] = "/bin/true";
    char* const argv[] = {path, nullptr};
    std::vector<pid_t> children(batch);
    for (auto _ : state) {
        for (pid_t& child : children)
            posix_spawn(&child, path, nullptr, nullptr, argv, environ);
        for (pid_t child : children)
            waitpid(child, nullptr, 0);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(batch));
}
BENCHMARK(BM_PlainSpawn_True)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quorvik
