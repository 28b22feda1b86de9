// The script host's two hot paths: a handler run through the runner (as every click, menu
// choice and timer tick makes one), and command events sent from a running script (as every
// library call is one). Each path is measured whole, then by its parts, so the figures show
// where the time goes.
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "core/value/value_conversion.h"
#include "platform/headless/headless_platform.h"
#include "program/tamsell_app_delegate.h"

namespace quorvik::core {
namespace {

// A handler that answers with a small result record, reading the application records it
// is given, and a handler that calls the store in a loop.
constexpr std::string_view kScript = R"(
on dotick(activeApp, currentApp)
    return {menubaritemtitle:"x " & (cursorX of activeApp), debuglog:1, result:|name| of currentApp}
end dotick
on dostore(count_, activeApp, currentApp)
    repeat with i from 1 to count_
        «event DictSetV» {"bench", "key", i}
        «event DictGetV» {"bench", "key"}
    end repeat
end dostore
on domatchbyregex(theList, activeApp, currentApp)
    set hits to 0
    repeat with t in theList
        if («event TextRE__» {"ismatched", contents of t, "^item.*5$"}) is 1 then set hits to hits + 1
    end repeat
    return hits
end domatchbyregex
on domatchbyscript(theList, activeApp, currentApp)
    set hits to 0
    repeat with t in theList
        if (contents of t) starts with "item" and (contents of t) ends with "5" then set hits to hits + 1
    end repeat
    return hits
end domatchbyscript
on dosortbycommand(theList, activeApp, currentApp)
    return item 1 of («event HndlList» {theList, "sort", "compare"})
end dosortbycommand
on dosortbyscript(theList, activeApp, currentApp)
    return mergeSort(theList)
end dosortbyscript
on mergeSort(l)
    set n to count of l
    if n < 2 then return l
    set h to n div 2
    set a to mergeSort(items 1 thru h of l)
    set b to mergeSort(items (h + 1) thru n of l)
    set merged to {}
    set i to 1
    set j to 1
    repeat while i <= (count of a) and j <= (count of b)
        if item i of a comes before item j of b then
            set end of merged to item i of a
            set i to i + 1
        else
            set end of merged to item j of b
            set j to j + 1
        end if
    end repeat
    if i <= (count of a) then set merged to merged & (items i thru -1 of a)
    if j <= (count of b) then set merged to merged & (items j thru -1 of b)
    return merged
end mergeSort
)";

// A program on the headless backend with one active application, running kScript.
class BenchProgram {
  public:
    BenchProgram()
        : folder_(std::filesystem::temp_directory_path() /
                  ("quorvik-host-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "main.scpt") << kScript;
        platform_.headlessWorkspace().setRunningApplications(
            {{.localizedName = "Text Editor",
              .bundleIdentifier = "org.example.TextEditor",
              .processIdentifier = 4242,
              .bundlePath = "/usr/share/applications/org.example.TextEditor.desktop",
              .active = true}});
        platform_.headlessInput().setPointerLocation({640, 400});
        delegate_ = std::make_unique<program::TamsellAppDelegate>(
            platform_, program::DelegateSetup{.applicationName = "Bench",
                                              .mainScriptPath = (folder_ / "main.scpt").string(),
                                              .systemLog = [](std::string_view line) {
                                                  // A failing handler would measure its error
                                                  // instead.
                                                  std::fprintf(stderr, "%.*s\n", int(line.size()),
                                                               line.data());
                                                  std::abort();
                                              }});
    }
    ~BenchProgram() {
        delegate_.reset();
        std::filesystem::remove_all(folder_);
    }
    program::TamsellAppDelegate& delegate() { return *delegate_; }

  private:
    std::filesystem::path folder_;
    platform::headless::HeadlessPlatform platform_;
    std::unique_ptr<program::TamsellAppDelegate> delegate_;
};

// The whole run: records, reload check, the script, the result record.
void BM_HandlerRun(benchmark::State& state) {
    BenchProgram program;
    auto& delegate = program.delegate();
    for (auto _ : state)
        delegate.doAppleScriptWithFunction("doTick", {});
    benchmark::DoNotOptimize(delegate.handlerResult());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandlerRun);

// Part of the run: building the two application records.
void BM_HandlerRun_MakeArgv(benchmark::State& state) {
    BenchProgram program;
    for (auto _ : state)
        benchmark::DoNotOptimize(program.delegate().makeArgv({}));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandlerRun_MakeArgv);

// Part of the run: sending the arguments to the script's side as a descriptor.
void BM_HandlerRun_SendArguments(benchmark::State& state) {
    BenchProgram program;
    const ScriptList arguments = program.delegate().makeArgv({});
    for (auto _ : state)
        benchmark::DoNotOptimize(sendList(arguments));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandlerRun_SendArguments);

// Part of the run: the reload check (one file-attribute read).
void BM_HandlerRun_ReloadCheck(benchmark::State& state) {
    BenchProgram program;
    program.delegate().doAppleScriptWithFunction("doTick", {});
    for (auto _ : state)
        program.delegate().releaseMainScriptIfChanged();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandlerRun_ReloadCheck);

// Part of the run: applying the result record.
void BM_HandlerRun_ApplyResult(benchmark::State& state) {
    BenchProgram program;
    ScriptRecord record;
    record.set("menubaritemtitle", ScriptValue::ofText("x 640"));
    record.set("debuglog", ScriptValue::ofInteger(1));
    record.set("result", ScriptValue::ofText("Quorvik"));
    const Descriptor result = *sendRecord(record);
    for (auto _ : state)
        program.delegate().handleAppleScriptResult(result);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandlerRun_ApplyResult);

// Command events from a script loop: two store calls per turn.
void BM_StoreEventsFromScript(benchmark::State& state) {
    BenchProgram program;
    const int turns = 1000;
    for (auto _ : state) {
        program.delegate().doAppleScriptWithFunction("doStore", {ScriptValue::ofInteger(turns)});
    }
    state.SetItemsProcessed(state.iterations() * turns * 2);
}
BENCHMARK(BM_StoreEventsFromScript)->Unit(benchmark::kMillisecond);

// Part of it: the same two events delivered from C++, without the script.
void BM_StoreEventsDelivered(benchmark::State& state) {
    BenchProgram program;
    auto& delegate = program.delegate();
    AppleEvent set("Dict"_4cc, "SetV"_4cc), get("Dict"_4cc, "GetV"_4cc);
    set.setDirectParameter(*sendList(
        {ScriptValue::ofText("bench"), ScriptValue::ofText("key"), ScriptValue::ofInteger(7)}));
    get.setDirectParameter(*sendList({ScriptValue::ofText("bench"), ScriptValue::ofText("key")}));
    for (auto _ : state) {
        benchmark::DoNotOptimize(delegate.sendEvent(set));
        benchmark::DoNotOptimize(delegate.sendEvent(get));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_StoreEventsDelivered);

// Ten thousand texts "item<n>" in a scrambled order, as a script argument.
ScriptValue benchTexts() {
    ScriptList texts;
    for (int i = 0; i < 10000; ++i)
        texts.push_back(ScriptValue::ofText("item" + std::to_string((i * 7919) % 10000)));
    return ScriptValue::ofList(std::move(texts));
}

// A script's pass over 10^4 texts: the regex command per text against the script's own
// starts with/ends with; the list command's sort against a merge sort written in the script.
// Items are texts, so items_per_second is the cost per text.
void runOverTexts(benchmark::State& state, const char* handler) {
    BenchProgram program;
    const ScriptValue texts = benchTexts();
    for (auto _ : state)
        program.delegate().doAppleScriptWithFunction(handler, {texts});
    state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
}
void BM_TextsMatchedByRegexCommand(benchmark::State& state) {
    runOverTexts(state, "doMatchByRegex");
}
BENCHMARK(BM_TextsMatchedByRegexCommand)->Unit(benchmark::kMillisecond);
void BM_TextsMatchedByScript(benchmark::State& state) {
    runOverTexts(state, "doMatchByScript");
}
BENCHMARK(BM_TextsMatchedByScript)->Unit(benchmark::kMillisecond);
void BM_TextsSortedByListCommand(benchmark::State& state) {
    runOverTexts(state, "doSortByCommand");
}
BENCHMARK(BM_TextsSortedByListCommand)->Unit(benchmark::kMillisecond);
void BM_TextsSortedByScript(benchmark::State& state) {
    runOverTexts(state, "doSortByScript");
}
BENCHMARK(BM_TextsSortedByScript)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvik::core
