// The shell command runner with real programs (/bin/echo, /bin/sh, /bin/sleep) on a real
// main loop: what reaches the result handler, in which order, and that nothing is left
// running or unreaped.
#include "commands/shell_command_runner.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <numeric>

#include <gtest/gtest.h>

#include "../support/scoped_environment.h"
#include "../support/script_values.h"
#include "../support/temp_folder.h"

namespace quorvik::commands {
namespace {

using namespace quorvik::testing;

using namespace std::chrono_literals;

struct HandlerCall {
    std::string name;
    std::string output, error;
    std::optional<int64_t> status;  // none: missing value, the program still ran
    ScriptRecord command;
};

ScriptRecord command(std::initializer_list<std::pair<const char*, ScriptValue>> fields) {
    ScriptRecord result;
    for (const auto& [key, value] : fields)
        result.set(key, value);
    return result;
}

// A shell script as a command: /bin/sh -c SCRIPT.
ScriptRecord shell(const char* script,
                   std::initializer_list<std::pair<const char*, ScriptValue>> more = {}) {
    ScriptRecord result =
        command({{"commandpath", text("/bin/sh")}, {"argvlist", texts({"-c", script})}});
    for (const auto& [key, value] : more)
        result.set(key, value);
    return result;
}

// The processes this test program has started and not reaped, of all its threads.
std::vector<std::string> childProcesses() {
    std::vector<std::string> children;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream file(task.path() / "children");
        for (std::string pid; file >> pid;)
            children.push_back(pid);
    }
    return children;
}

class ShellCommandRunnerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        runner_.terminateAll();
        EXPECT_EQ(childProcesses(), std::vector<std::string>{});
    }

    bool waitForCalls(size_t count, std::chrono::milliseconds deadline = 20s) {
        return loop_.iterateUntil([&] { return calls_.size() >= count; }, deadline);
    }
    // Waits for the final report of every command started so far (the one with a status).
    bool waitForFinalReports(size_t count, std::chrono::milliseconds deadline = 20s) {
        return loop_.iterateUntil([&] { return finalReports() >= count; }, deadline);
    }
    size_t finalReports() const {
        return size_t(std::count_if(calls_.begin(), calls_.end(), [](const HandlerCall& call) {
            return call.status.has_value();
        }));
    }
    void idle(std::chrono::milliseconds time) {
        loop_.iterateUntil([] { return false; }, time);
    }

    platform::MainLoop loop_;
    std::vector<HandlerCall> calls_;
    std::vector<std::string> log_;
    ShellCommandRunner runner_{loop_,
                               [this](std::string_view name, ScriptList arguments) {
                                   EXPECT_TRUE(loop_.isMainThread());
                                   ASSERT_EQ(arguments.size(), 4u);
                                   HandlerCall call{.name = std::string(name),
                                                    .output = *arguments[0].text(),
                                                    .error = *arguments[1].text(),
                                                    .status = std::nullopt,
                                                    .command = *arguments[3].record()};
                                   if (arguments[2].number())
                                       call.status = arguments[2].number()->asInt64();
                                   calls_.push_back(std::move(call));
                               },
                               [this](std::string_view line) { log_.emplace_back(line); }};
};

TEST_F(ShellCommandRunnerTest, OnceModeReportsBothStreamsAndTheStatusAtTheEnd) {
    const char* const invalidUtf8 = "printf 'ok\\377'; printf 'fine' >&2";
    struct Row {
        const char* name;
        ScriptRecord command;
        std::string output, error;
        int64_t status;
    };
    const Row rows[] = {
        {"echo", command({{"commandpath", text("/bin/echo")}, {"argvlist", texts({"hi"})}}), "hi\n",
         "", 0},
        {"arguments in their text form",
         command({{"commandpath", text("/bin/echo")},
                  {"argvlist", ScriptValue::ofList({text("a  b"), ScriptValue::ofInteger(3),
                                                    ScriptValue::ofReal(2.5)})}}),
         "a  b 3 2.5\n", "", 0},
        {"two streams apart, an exit code", shell("echo out; echo err >&2; exit 3"), "out\n",
         "err\n", 3},
        {"a stream that is not UTF-8 is empty", shell(invalidUtf8), "", "fine", 0},
        {"standard input is empty", command({{"commandpath", text("/bin/cat")}}), "", "", 0},
        {"a missing program", command({{"commandpath", text("/no/such/program")}}), "", "", 127},
        {"not a program", command({{"commandpath", text("/etc/passwd")}}), "", "", 127},
        {"a folder that does not exist",
         command(
             {{"commandpath", text("/bin/true")}, {"currentdirectory", text("/no/such/folder")}}),
         "", "", 127},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calls_.clear();
        ScriptRecord withHandler = row.command;
        withHandler.set("handler", text("Result"));
        runner_.doCommand(withHandler);
        ASSERT_TRUE(waitForCalls(1));
        idle(20ms);
        ASSERT_EQ(calls_.size(), 1u);
        EXPECT_EQ(calls_[0].name, "doCommandResultResult");
        EXPECT_EQ(calls_[0].output, row.output);
        EXPECT_EQ(calls_[0].error, row.error);
        EXPECT_EQ(calls_[0].status, row.status);
        EXPECT_EQ(calls_[0].command, withHandler);
    }
    // Each program that could not start is logged once.
    ASSERT_EQ(log_.size(), 3u);
    EXPECT_TRUE(log_[0].starts_with("Command : ") &&
                log_[0].find("/no/such/program") != std::string::npos)
        << log_[0];
}

TEST_F(ShellCommandRunnerTest, TheWorkingFolderStartsAtHome) {
    const quorvik::testing::TempFolder home;
    std::filesystem::create_directories(home.path() / "Desktop");
    quorvik::testing::ScopedEnvironment environment;
    environment.set("HOME", home.path().c_str());
    runner_.doCommand(command({{"commandpath", text("/bin/pwd")}, {"handler", text("Pwd")}}));
    runner_.doCommand(command({{"commandpath", text("/bin/pwd")},
                               {"currentdirectory", text("~/Desktop")},
                               {"handler", text("Pwd")}}));
    ASSERT_TRUE(waitForCalls(2));
    std::vector<std::string> folders{calls_[0].output, calls_[1].output};
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{home.path().string() + "\n",
                                                 (home.path() / "Desktop").string() + "\n"}));
}

TEST_F(ShellCommandRunnerTest, WithoutAHandlerItRunsSilentlyAndWithoutAPathItOnlyLogs) {
    const ScriptRecord quiet = command({{"commandpath", text("/bin/sleep")},
                                        {"argvlist", texts({"0.2"})},
                                        {"name", text("quiet")}});
    runner_.doCommand(quiet);
    ASSERT_TRUE(loop_.iterateUntil([&] { return runner_.runningCount(text("quiet")) == 1; }));
    ASSERT_TRUE(loop_.iterateUntil([&] { return runner_.runningCount(text("quiet")) == 0; }));
    runner_.doCommand(command({{"argvlist", texts({"x"})}, {"handler", text("X")}}));
    idle(100ms);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(log_, std::vector<std::string>{"Command : parameter error"});
}

TEST_F(ShellCommandRunnerTest, IntervalModeReportsEachPieceWhileItRunsThenTheStatus) {
    runner_.doCommand(shell("for i in 1 2 3; do echo line$i; sleep 0.3; done; echo last; exit 4",
                            {{"handler", text("Lines")}, {"interval", ScriptValue::ofReal(0.05)}}));
    ASSERT_TRUE(waitForFinalReports(1));
    ASSERT_GE(calls_.size(), 3u);
    std::string output;
    for (size_t i = 0; i < calls_.size(); ++i) {
        SCOPED_TRACE(i);
        const bool last = i + 1 == calls_.size();
        EXPECT_EQ(calls_[i].status, last ? std::optional<int64_t>(4) : std::nullopt);
        // Each report while it runs holds whole lines; the last one may come with the final
        // report or before it, when the final report has empty texts.
        if (!last) {
            EXPECT_TRUE(calls_[i].output.ends_with("\n")) << calls_[i].output;
        }
        EXPECT_EQ(calls_[i].error, "");
        output += calls_[i].output;
    }
    EXPECT_EQ(output, "line1\nline2\nline3\nlast\n");
}

TEST_F(ShellCommandRunnerTest, IntervalModeCanReportStandardErrorInstead) {
    runner_.doCommand(shell("echo out; echo err >&2; sleep 0.2; echo more >&2",
                            {{"handler", text("Errors")},
                             {"interval", ScriptValue::ofReal(0.05)},
                             {"outputtype", text("Error")}}));
    ASSERT_TRUE(waitForFinalReports(1));
    std::string errors;
    for (const HandlerCall& call : calls_) {
        EXPECT_EQ(call.output, "");
        errors += call.error;
    }
    EXPECT_EQ(errors, "err\nmore\n");
    EXPECT_EQ(calls_.back().status, 0);
}

// "€" is E2 82 AC: its first two bytes come 0.4 s before the third.
TEST_F(ShellCommandRunnerTest, IntervalModeKeepsACharacterCutByAChunkWhole) {
    runner_.doCommand(
        shell("printf 'a\\342\\202'; sleep 0.4; printf '\\254b'; sleep 0.3; printf '\\377'",
              {{"handler", text("Bytes")}, {"interval", ScriptValue::ofReal(0.05)}}));
    ASSERT_TRUE(waitForFinalReports(1));
    std::vector<std::string> chunks;
    for (const HandlerCall& call : calls_)
        chunks.push_back(call.output);
    // "a" alone first; then the whole character; the last byte is not UTF-8: empty.
    EXPECT_EQ(chunks, (std::vector<std::string>{"a", "\u20ACb", ""}));
}

TEST_F(ShellCommandRunnerTest, MegabytesOnBothStreamsNeverBlockTheProgram) {
    const char* const tenMegabytes =
        "head -c 10485760 /dev/zero | tr '\\0' a; head -c 10485760 /dev/zero | tr '\\0' b >&2";
    runner_.doCommand(shell(tenMegabytes, {{"handler", text("Once")}}));
    runner_.doCommand(shell(
        tenMegabytes, {{"handler", text("Pieces")}, {"interval", ScriptValue::ofReal(0.01)}}));
    ASSERT_TRUE(waitForFinalReports(2, 60s));
    size_t onceOutput = 0, onceError = 0, piecesOutput = 0;
    for (const HandlerCall& call : calls_) {
        if (call.name == "doCommandResultOnce") {
            onceOutput += call.output.size();
            onceError += call.error.size();
            EXPECT_EQ(call.output.find_first_not_of('a'), std::string::npos);
        } else {
            piecesOutput += call.output.size();
            EXPECT_EQ(call.error, "");
        }
    }
    EXPECT_EQ(onceOutput, 10485760u);
    EXPECT_EQ(onceError, 10485760u);
    EXPECT_EQ(piecesOutput, 10485760u);
}

TEST_F(ShellCommandRunnerTest, TerminatingByNameByRecordAndAll) {
    auto sleeper = [](std::optional<const char*> name) {
        ScriptRecord record = command({{"commandpath", text("/bin/sleep")},
                                       {"argvlist", texts({"30"})},
                                       {"handler", text("Ended")}});
        if (name) record.set("name", text(*name));
        return record;
    };
    const ScriptRecord unnamed = sleeper(std::nullopt);
    for (const ScriptRecord& record : {sleeper("pair"), sleeper("pair"), unnamed, sleeper("other")})
        runner_.doCommand(record);
    ASSERT_TRUE(loop_.iterateUntil([&] {
        return runner_.runningCount(text("pair")) == 2 &&
               runner_.runningCount(ScriptValue::ofRecord(unnamed)) == 1 &&
               runner_.runningCount(text("other")) == 1;
    }));

    // Neither "*"-like texts, nor numbers, nor names not in the table end anything.
    for (const ScriptValue& nothing :
         {text("all"), ScriptValue::ofInteger(1),
          ScriptValue::ofRecord(command({{"name", text("nobody")}}))}) {
        runner_.terminateCommand(nothing);
    }
    idle(100ms);
    EXPECT_TRUE(calls_.empty());

    // A record with the name ends both of that name; each still reports, ended by SIGTERM.
    runner_.terminateCommand(ScriptValue::ofRecord(command({{"Name", text("pair")}})));
    EXPECT_EQ(runner_.runningCount(text("pair")), 0u);
    ASSERT_TRUE(waitForFinalReports(2));
    for (const HandlerCall& call : calls_)
        EXPECT_EQ(call.status, SIGTERM);

    // A record without a name is its own key.
    runner_.terminateCommand(ScriptValue::ofRecord(unnamed));
    ASSERT_TRUE(waitForFinalReports(3));
    EXPECT_EQ(calls_.back().command, unnamed);

    runner_.terminateCommand(text("*"));
    ASSERT_TRUE(waitForFinalReports(4));
    EXPECT_EQ(runner_.runningCount(text("other")), 0u);
}

TEST_F(ShellCommandRunnerTest, FiftyCommandsAtOnce) {
    for (int i = 0; i < 50; ++i) {
        runner_.doCommand(command({{"commandpath", text("/bin/echo")},
                                   {"argvlist", ScriptValue::ofList({ScriptValue::ofInteger(i)})},
                                   {"handler", text("Echo")}}));
    }
    ASSERT_TRUE(waitForFinalReports(50, 60s));
    std::vector<std::string> outputs;
    for (const HandlerCall& call : calls_)
        outputs.push_back(call.output);
    std::sort(outputs.begin(), outputs.end());
    std::vector<std::string> expected;
    for (int i = 0; i < 50; ++i)
        expected.push_back(std::to_string(i) + "\n");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(outputs, expected);
}

// At the program's end nothing is left running, not even a program that ignores SIGTERM,
// and no report reaches the script any more.
TEST_F(ShellCommandRunnerTest, TheEndOfTheProgramEndsAndReapsEveryCommand) {
    runner_.doCommand(command({{"commandpath", text("/bin/sleep")},
                               {"argvlist", texts({"30"})},
                               {"handler", text("Late")}}));
    runner_.doCommand(shell("trap '' TERM; exec /bin/sleep 30",
                            {{"handler", text("Late")}, {"interval", ScriptValue::ofInteger(1)}}));
    ASSERT_TRUE(loop_.iterateUntil([&] { return childProcesses().size() == 2; }));
    runner_.terminateAll();
    EXPECT_EQ(childProcesses(), std::vector<std::string>{});
    runner_.doCommand(command({{"commandpath", text("/bin/echo")}, {"handler", text("Late")}}));
    idle(100ms);
    EXPECT_TRUE(calls_.empty());
}

}  // namespace
}  // namespace quorvik::commands
