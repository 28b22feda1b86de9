// A started external program with its output pipes. The thread that starts it owns it: that
// thread keeps both pipes drained while the program runs (so that a program writing megabytes
// never blocks on a full pipe) and learns how it ended; any other thread may ask at any time
// that it end.
//
// The process is followed through a pidfd, so a signal can never reach another process that
// reused its pid. The rest of the program must not reap children it did not start itself
// (no waitpid(-1), no SIGCHLD set to SIG_IGN), or the end of this one is lost.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "core/base/file_descriptor.h"
#include "core/base/result.h"

namespace quorvik::platform {

// What to start: the executable exactly as given (no shell, no search in PATH), its
// arguments after argv[0] (argv[0] is the executable path), and the working directory
// (empty: the program's own). The environment is the program's own. (The "{}" let designated
// initialisers leave members out without -Wmissing-field-initializers.)
struct ProcessLaunch {
    std::string executablePath{};
    std::vector<std::string> arguments{};
    std::string workingDirectory{};
};

// How a process ended: its exit code, or the number of the signal that ended it.
struct ProcessEnd {
    bool signalled = false;
    int code = 0;
    bool operator==(const ProcessEnd&) const = default;
};

class ChildProcess {
  public:
    enum class Stream { output, error };

    // Starts the program. Standard input reads /dev/null; standard output and standard error
    // go to two pipes of ours; no other descriptor of this process is inherited; signal
    // dispositions are the defaults and the signal mask is empty in the child. A program
    // that cannot start (missing, not executable, bad working directory...) is an error
    // whose message says why, e.g. "cannot start /no/such: No such file or directory".
    static Result<std::unique_ptr<ChildProcess>> start(const ProcessLaunch& launch);

    // A process still running is killed (SIGKILL) and reaped: never a zombie, never an
    // orphan. All descriptors are closed.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits until there is output on either pipe, a pipe ends, the process ends, or `timeout`
    // has passed (a zero timeout does not wait), then appends everything that can be read
    // now without blocking to `output` and `error`. Returns at once when there is nothing
    // left to wait for (both pipes ended and the process ended). For the owning thread.
    void pump(std::chrono::duration<double> timeout, std::string& output, std::string& error);
    bool hasEnded(Stream stream) const;  // that pipe reached its end (EOF)

    // How the process ended, once it has: reaps it without blocking. For the owning thread.
    // Should something else in the program have reaped it, it counts as ended with code -1.
    std::optional<ProcessEnd> end();

    // Asks the process to end (SIGTERM) / ends it (SIGKILL). Any thread, at any time, even
    // while the owning thread is inside pump() or end(); after the process has been reaped
    // it does nothing, and it can never signal another process that reused the pid.
    void terminate();
    void kill();

    pid_t pid() const { return pid_; }

  private:
    ChildProcess(pid_t pid, FileDescriptor processFd, FileDescriptor output, FileDescriptor error);

    void sendSignal(int number) const;
    // Waits for the end (options: 0 or WNOHANG); none while it still runs.
    std::optional<ProcessEnd> reap(int options);
    // Blocks in poll() until something of what is still open has news, or the timeout.
    void waitForNews(std::chrono::duration<double> timeout);

    const pid_t pid_;
    // The only member terminate() and kill() touch, from any thread. It is set before start()
    // returns and closed only by the destructor, which runs when no other thread uses the
    // object, so reading it needs no lock. A pidfd keeps naming this process after the
    // reap: signalling it then fails with ESRCH instead of reaching a new owner of the pid.
    const FileDescriptor processFd_;
    // The rest belongs to the owning thread alone. A pipe's read end is closed at its EOF.
    FileDescriptor output_, error_;
    bool exited_ = false;  // the pidfd reported the exit, or the process was reaped
    std::optional<ProcessEnd> end_;
};

}  // namespace quorvik::platform
