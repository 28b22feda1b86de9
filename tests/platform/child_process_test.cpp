#include "platform/child_process.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../support/temp_folder.h"

namespace quorvik::platform {
namespace {

using quorvik::testing::TempFolder;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Stream = ChildProcess::Stream;

// ---- Fixtures ----

// Everything a program wrote and how it ended.
struct Finished {
    std::string output, error;
    std::optional<ProcessEnd> end;
};

// Pumps as the owning thread does, until both pipes ended and the process was reaped. Gives
// up after a minute, so that a fault fails the test instead of hanging it.
Finished pumpToTheEnd(ChildProcess& process) {
    Finished finished;
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    while (!(process.hasEnded(Stream::output) && process.hasEnded(Stream::error) && finished.end) &&
           std::chrono::steady_clock::now() < giveUp) {
        process.pump(1s, finished.output, finished.error);
        finished.end = process.end();
    }
    return finished;
}

Finished run(const ProcessLaunch& launch) {
    auto process = ChildProcess::start(launch);
    if (!process) {
        ADD_FAILURE() << process.error().message;
        return {};
    }
    return pumpToTheEnd(**process);
}

ProcessLaunch shell(std::string script) {
    return {.executablePath = "/bin/sh", .arguments = {"-c", std::move(script)}};
}

// How many descriptors this process has open.
size_t openDescriptorCount() {
    return size_t(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// Whether this process has no child at all, running or waiting to be reaped; reaps none.
bool hasNoChild() {
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

// Blocks one signal in the calling thread and ignores another, for the lifetime of the
// object: the state a child must not inherit.
class ScopedSignalState {
  public:
    ScopedSignalState(int blocked, int ignored) : ignored_(ignored) {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, blocked);
        ::pthread_sigmask(SIG_BLOCK, &set, &oldMask_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(ignored, &ignore, &oldAction_);
    }
    ~ScopedSignalState() {
        ::sigaction(ignored_, &oldAction_, nullptr);
        ::pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
    }
    ScopedSignalState(const ScopedSignalState&) = delete;
    ScopedSignalState& operator=(const ScopedSignalState&) = delete;

  private:
    int ignored_;
    sigset_t oldMask_;
    struct sigaction oldAction_ {};
};

// Points this process's standard input at a file for the lifetime of the object, so that a
// child that inherited it would read the file's text.
class ScopedStandardInput {
  public:
    explicit ScopedStandardInput(const fs::path& file)
        : saved_(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3)) {
        const FileDescriptor replacement(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        ::dup2(replacement.get(), STDIN_FILENO);
    }
    ~ScopedStandardInput() {
        if (saved_.valid())
            ::dup2(saved_.get(), STDIN_FILENO);
        else
            ::close(STDIN_FILENO);
    }
    ScopedStandardInput(const ScopedStandardInput&) = delete;
    ScopedStandardInput& operator=(const ScopedStandardInput&) = delete;

  private:
    FileDescriptor saved_;
};

std::string repeated(const std::string& line, size_t size) {
    std::string text;
    text.reserve(size);
    while (text.size() < size)
        text += line;
    text.resize(size);
    return text;
}

// ---- Running to the end ----

TEST(ChildProcess, RunsAProgramAndCollectsItsOutputAndItsEnd) {
    struct Case {
        const char* name;
        ProcessLaunch launch;
        std::string output, error;
        ProcessEnd end;
    };
    const Case cases[] = {
        {"echo", {.executablePath = "/bin/echo", .arguments = {"hi"}}, "hi\n", "", {false, 0}},
        {"arguments reach the program as they are",
         {.executablePath = "/bin/printf",
          .arguments = {"%s|", "two words", "", "it's \"quoted\"", "$HOME *"}},
         "two words||it's \"quoted\"|$HOME *|",
         "",
         {false, 0}},
        {"exit code", shell("exit 3"), "", "", {false, 3}},
        {"standard error kept apart",
         shell("echo out; echo err >&2; echo more"),
         "out\nmore\n",
         "err\n",
         {false, 0}},
        {"ended by a signal", shell("kill -KILL $$"), "", "", {true, SIGKILL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Finished finished = run(c.launch);
        EXPECT_EQ(finished.output, c.output);
        EXPECT_EQ(finished.error, c.error);
        EXPECT_EQ(finished.end, c.end);
    }
}

// The signals blocked or ignored as a mask, from a line of /proc/<pid>/status.
unsigned long long signalMask(const std::string& status, const std::string& field) {
    const size_t at = status.find(field + ":\t");
    if (at == std::string::npos) return ~0ull;
    return std::stoull(status.substr(at + field.size() + 2), nullptr, 16);
}

TEST(ChildProcess, TheProgramStartsWithDefaultSignalsWhateverThisProcessSetUp) {
    // glibc's posix_spawn leaves its two reserved signals (32 and 33, below SIGRTMIN)
    // ignored, whatever it is asked; glibc programs install their own handlers for them.
    constexpr unsigned long long kGlibcReserved = (1ull << (32 - 1)) | (1ull << (33 - 1));
    const ScopedSignalState state(SIGUSR1, SIGUSR2);
    const Finished finished =
        run({.executablePath = "/bin/cat", .arguments = {"/proc/self/status"}});
    ASSERT_EQ(finished.end, (ProcessEnd{false, 0}));
    EXPECT_EQ(signalMask(finished.output, "SigBlk"), 0u);
    EXPECT_EQ(signalMask(finished.output, "SigIgn") & ~kGlibcReserved, 0u);
}

TEST(ChildProcess, StandardInputIsEmptyWhateverThisProcessReadsFrom) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    std::ofstream(folder.path() / "input") << "inherited\n";
    const ScopedStandardInput input(folder.path() / "input");

    struct Case {
        ProcessLaunch launch;
        std::string output;
    };
    const Case cases[] = {
        {{.executablePath = "/bin/cat"}, ""},
        {{.executablePath = "/bin/readlink", .arguments = {"/proc/self/fd/0"}}, "/dev/null\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launch.executablePath);
        const Finished finished = run(c.launch);
        EXPECT_EQ(finished.output, c.output);
        EXPECT_EQ(finished.end, (ProcessEnd{false, 0}));
    }
}

TEST(ChildProcess, RunsInTheWorkingDirectory) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const Finished finished =
        run({.executablePath = "/bin/pwd", .workingDirectory = folder.path().string()});
    EXPECT_EQ(finished.output, fs::canonical(folder.path()).string() + "\n");
    EXPECT_EQ(finished.end, (ProcessEnd{false, 0}));
}

TEST(ChildProcess, NoDescriptorOfThisProcessLeaksIntoTheProgram) {
    // Neither close-on-exec nor among the first free numbers, where the listing's own
    // descriptor could hide it.
    const FileDescriptor opened(::open("/dev/null", O_RDONLY));
    ASSERT_TRUE(opened.valid());
    const FileDescriptor leakable(::fcntl(opened.get(), F_DUPFD, 100));
    ASSERT_TRUE(leakable.valid());

    const Finished finished = run({.executablePath = "/bin/ls", .arguments = {"/proc/self/fd"}});
    ASSERT_EQ(finished.end, (ProcessEnd{false, 0})) << finished.error;
    std::set<std::string> descriptors;
    std::istringstream lines(finished.output);
    for (std::string line; std::getline(lines, line);)
        descriptors.insert(line);
    for (const char* standard : {"0", "1", "2"})
        EXPECT_EQ(descriptors.erase(standard), 1u) << standard << " missing";
    EXPECT_LE(descriptors.size(), 1u) << "beyond ls's own: " << finished.output;
    EXPECT_EQ(descriptors.count(std::to_string(leakable.get())), 0u);
}

// Both streams at once, so that a reader that waits on one pipe while the other is full
// deadlocks.
TEST(ChildProcess, EveryByteOfMegabytesOnBothStreamsArrives) {
    constexpr size_t kSize = 10 * 1024 * 1024;
    const Finished finished =
        run(shell("yes 0123456789abcde | head -c 10485760 & "
                  "yes fedcba987654321 | head -c 10485760 >&2; wait"));
    EXPECT_EQ(finished.end, (ProcessEnd{false, 0}));
    ASSERT_EQ(finished.output.size(), kSize);
    ASSERT_EQ(finished.error.size(), kSize);
    EXPECT_TRUE(finished.output == repeated("0123456789abcde\n", kSize));
    EXPECT_TRUE(finished.error == repeated("fedcba987654321\n", kSize));
}

// A background child of the program keeps the pipes open after the program ended.
TEST(ChildProcess, PumpWakesWhenTheProgramEndsThoughADescendantHoldsItsPipes) {
    auto started = ChildProcess::start(shell("sleep 30 & echo $!"));
    ASSERT_TRUE(started) << started.error().message;
    ChildProcess& process = **started;
    std::string output, error;
    std::optional<ProcessEnd> end;
    while (!(end = process.end()))
        process.pump(1h, output, error);
    process.pump(0s, output, error);
    EXPECT_EQ(end, (ProcessEnd{false, 0}));
    EXPECT_FALSE(process.hasEnded(Stream::output));

    const pid_t descendant = std::stoi(output);
    ASSERT_GT(descendant, 0);
    ::kill(descendant, SIGKILL);
    const Finished rest = pumpToTheEnd(process);
    EXPECT_TRUE(process.hasEnded(Stream::output));
    EXPECT_TRUE(process.hasEnded(Stream::error));
    EXPECT_EQ(rest.end, end);
}

// ---- Ending it ----

TEST(ChildProcess, EndsWhenAskedFromAnotherThreadWhileTheOwnerPumps) {
    struct Case {
        const char* name;
        void (ChildProcess::*ask)();
        int signal;
    };
    const Case cases[] = {
        {"terminate", &ChildProcess::terminate, SIGTERM},
        {"kill", &ChildProcess::kill, SIGKILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto started = ChildProcess::start({.executablePath = "/bin/sleep", .arguments = {"100"}});
        ASSERT_TRUE(started) << started.error().message;
        ChildProcess& process = **started;

        std::string output, error;
        process.pump(0s, output, error);
        EXPECT_EQ(process.end(), std::nullopt);
        EXPECT_FALSE(process.hasEnded(Stream::output));

        // Keeps asking until the owner has reaped the process, and a little past it.
        std::atomic<bool> reaped = false;
        std::thread asker([&] {
            while (!reaped) {
                (process.*c.ask)();
                std::this_thread::sleep_for(1ms);
            }
            (process.*c.ask)();
        });
        const Finished finished = pumpToTheEnd(process);
        reaped = true;
        asker.join();
        EXPECT_EQ(finished.end, (ProcessEnd{true, c.signal}));

        process.terminate();  // after the reap: nothing happens
        process.kill();
        EXPECT_EQ(process.end(), finished.end);
    }
}

TEST(ChildProcess, DestroyingItKillsAndReapsTheProgram) {
    struct Case {
        const char* name;
        ProcessLaunch launch;
        bool letItExit;
    };
    const Case cases[] = {
        {"still running", {.executablePath = "/bin/sleep", .arguments = {"100"}}, false},
        {"exited, not reaped", {.executablePath = "/bin/true"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t descriptorsBefore = openDescriptorCount();
        auto started = ChildProcess::start(c.launch);
        ASSERT_TRUE(started) << started.error().message;
        const pid_t pid = (*started)->pid();
        std::string output, error;
        while (c.letItExit &&
               !((*started)->hasEnded(Stream::output) && (*started)->hasEnded(Stream::error)))
            (*started)->pump(1s, output, error);
        started->reset();

        const int waited = ::waitpid(pid, nullptr, WNOHANG);
        const int waitError = errno;
        EXPECT_EQ(waited, -1);
        EXPECT_EQ(waitError, ECHILD);
        EXPECT_EQ(::kill(pid, 0), -1);
        EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
    }
}

// ---- Failing to start ----

TEST(ChildProcess, AProgramThatCannotStartIsAnErrorThatSaysWhyAndLeavesNothingRunning) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string plainFile = (folder.path() / "plain").string();
    std::ofstream(plainFile) << "#!/bin/sh\necho should not run\n";  // no execute permission
    const std::string subfolder = (folder.path() / "folder").string();
    fs::create_directory(subfolder);

    struct Case {
        ProcessLaunch launch;
        std::string message;
    };
    const Case cases[] = {
        {{.executablePath = "/no/such"}, "cannot start /no/such: No such file or directory"},
        {{.executablePath = "echo", .arguments = {"hi"}},  // not searched in PATH
         "cannot start echo: No such file or directory"},
        {{.executablePath = plainFile}, "cannot start " + plainFile + ": Permission denied"},
        {{.executablePath = subfolder}, "cannot start " + subfolder + ": Permission denied"},
        {{.executablePath = "/bin/pwd", .workingDirectory = "/no/such/folder"},
         "cannot start /bin/pwd: working directory /no/such/folder: No such file or directory"},
        {{.executablePath = "/bin/pwd", .workingDirectory = plainFile},
         "cannot start /bin/pwd: working directory " + plainFile + ": Not a directory"},
    };
    const size_t descriptorsBefore = openDescriptorCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto started = ChildProcess::start(c.launch);
        ASSERT_FALSE(started);
        EXPECT_EQ(started.error().message, c.message);
        EXPECT_TRUE(hasNoChild());
        EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
    }
}

}  // namespace
}  // namespace quorvik::platform
