#include "platform/child_process.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorvik::platform {

namespace {

// Reads per pipe per pump(): enough to empty the largest pipe in one call (the kernel's
// pipe-max-size is 1 MiB), few enough that the owning thread gets control back between
// calls even from a program that writes as fast as we read.
constexpr size_t kMostBytesPerPump = 4 * 1024 * 1024;
constexpr size_t kReadChunk = 64 * 1024;
// Timeouts at least this long wait without end (and cannot overflow the clock).
constexpr double kForeverSeconds = 1e9;
// The code of a process that something else in the program reaped behind our back.
constexpr int kUnknownExitCode = -1;

// The pidfd calls go straight to the kernel: glibc 2.36's <sys/pidfd.h> lacks extern "C", so
// its wrappers do not link from C++.
int openProcessFd(pid_t pid) {
    return int(::syscall(SYS_pidfd_open, pid, 0u));
}

void signalProcessFd(int processFd, int number) {
    ::syscall(SYS_pidfd_send_signal, processFd, number, nullptr, 0u);
}

struct Pipe {
    FileDescriptor read, write;
};

// The descriptor moved above 0, 1 and 2 when it landed on one of them (this process may run
// with a standard descriptor closed), so that the child's redirections onto 0, 1 and 2
// cannot overwrite it before it is used. Answers an errno value, 0 when it went well.
int keepAboveStandard(FileDescriptor& fd) {
    if (fd.get() > STDERR_FILENO) return 0;
    const int moved = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (moved < 0) return errno;
    fd.reset(moved);
    return 0;
}

// A pipe whose ends are closed on exec; our read end does not block. The write end blocks:
// the child writes into it. Answers an errno value, 0 when it went well.
int openPipe(Pipe& pipe) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
    pipe.read.reset(fds[0]);
    pipe.write.reset(fds[1]);
    if (const int error = keepAboveStandard(pipe.read)) return error;
    if (const int error = keepAboveStandard(pipe.write)) return error;
    const int flags = ::fcntl(pipe.read.get(), F_GETFL);
    if (flags < 0 || ::fcntl(pipe.read.get(), F_SETFL, flags | O_NONBLOCK) != 0) return errno;
    return 0;
}

class SpawnActions {
  public:
    SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
  public:
    SpawnAttributes() { ::posix_spawnattr_init(&attributes_); }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    posix_spawnattr_t* get() { return &attributes_; }

  private:
    posix_spawnattr_t attributes_;
};

// Standard input from /dev/null, standard output and error into the pipes, the working
// directory, and nothing else inherited. Answers an errno value, 0 when it went well.
int describeDescriptors(SpawnActions& actions, const ProcessLaunch& launch, const Pipe& output,
                        const Pipe& error) {
    int failed =
        ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!failed)
        failed =
            ::posix_spawn_file_actions_adddup2(actions.get(), output.write.get(), STDOUT_FILENO);
    if (!failed)
        failed =
            ::posix_spawn_file_actions_adddup2(actions.get(), error.write.get(), STDERR_FILENO);
    if (!failed && !launch.workingDirectory.empty())
        failed =
            ::posix_spawn_file_actions_addchdir_np(actions.get(), launch.workingDirectory.c_str());
    if (!failed) failed = ::posix_spawn_file_actions_addclosefrom_np(actions.get(), 3);
    return failed;
}

// Every signal at its default disposition and none blocked, whatever this process set up
// for itself. (glibc keeps its two reserved signals, 32 and 33, out of any sigset_t and
// leaves them ignored in the child; glibc programs install their own handlers for them.)
// Answers an errno value, 0 when it went well.
int describeSignals(SpawnAttributes& attributes) {
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    int failed = ::posix_spawnattr_setflags(attributes.get(),
                                            POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (!failed) failed = ::posix_spawnattr_setsigmask(attributes.get(), &none);
    if (!failed) failed = ::posix_spawnattr_setsigdefault(attributes.get(), &all);
    return failed;
}

// Why the child could not make the folder its working directory, or 0 when it could.
// posix_spawn reports a failed chdir and a failed exec with the same kind of errno, so the
// message tells them apart after the fact.
int whyNotEnterable(const std::string& folder) {
    struct stat status;
    if (::stat(folder.c_str(), &status) != 0) return errno;
    if (!S_ISDIR(status.st_mode)) return ENOTDIR;
    if (::faccessat(AT_FDCWD, folder.c_str(), X_OK, AT_EACCESS) != 0) return errno;
    return 0;
}

Failure<Error> cannotStart(const ProcessLaunch& launch, int error) {
    std::string message = "cannot start " + launch.executablePath + ": ";
    if (!launch.workingDirectory.empty()) {
        if (const int folderError = whyNotEnterable(launch.workingDirectory)) {
            message += "working directory " + launch.workingDirectory + ": ";
            error = folderError;
        }
    }
    return fail(message + std::strerror(error));
}

ProcessEnd endOf(const siginfo_t& info) {
    return ProcessEnd{.signalled = info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED,
                      .code = info.si_status};
}

// Reads what the pipe holds now, up to the limit per pump; closes it at its end.
void drain(FileDescriptor& pipe, std::string& text) {
    std::array<char, kReadChunk> buffer;
    size_t taken = 0;
    while (pipe.valid() && taken < kMostBytesPerPump) {
        const ssize_t count = ::read(pipe.get(), buffer.data(), buffer.size());
        if (count > 0) {
            text.append(buffer.data(), size_t(count));
            taken += size_t(count);
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && errno == EAGAIN) {
            return;
        } else {
            pipe.reset();  // the end, or a read that cannot go on
        }
    }
}

timespec timespecOf(std::chrono::steady_clock::duration duration) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(duration - seconds);
    return timespec{.tv_sec = time_t(seconds.count()), .tv_nsec = long(nanoseconds.count())};
}

}  // namespace

Result<std::unique_ptr<ChildProcess>> ChildProcess::start(const ProcessLaunch& launch) {
    const auto hasZeroByte = [](const std::string& text) {
        return text.find('\0') != std::string::npos;
    };
    if (hasZeroByte(launch.executablePath) || hasZeroByte(launch.workingDirectory) ||
        std::any_of(launch.arguments.begin(), launch.arguments.end(), hasZeroByte))
        return fail("cannot start " + launch.executablePath +
                    ": a path or an argument contains a zero byte");

    Pipe output, error;
    if (const int failed = openPipe(output)) return cannotStart(launch, failed);
    if (const int failed = openPipe(error)) return cannotStart(launch, failed);

    SpawnActions actions;
    SpawnAttributes attributes;
    if (const int failed = describeDescriptors(actions, launch, output, error))
        return cannotStart(launch, failed);
    if (const int failed = describeSignals(attributes)) return cannotStart(launch, failed);

    std::vector<char*> argv;
    argv.reserve(launch.arguments.size() + 2);
    argv.push_back(const_cast<char*>(launch.executablePath.c_str()));
    for (const std::string& argument : launch.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // glibc's posix_spawn waits until the child has exec'd, and answers a failed chdir or
    // exec as its result, with nothing left running.
    pid_t pid = 0;
    if (const int failed = ::posix_spawn(&pid, launch.executablePath.c_str(), actions.get(),
                                         attributes.get(), argv.data(), environ))
        return cannotStart(launch, failed);
    output.write.reset();  // the child's copies are the only writers left: their end is EOF
    error.write.reset();

    // The child is not reaped yet, so its pid cannot have gone to another process.
    FileDescriptor processFd(openProcessFd(pid));
    if (!processFd.valid()) {
        const int failed = errno;
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return cannotStart(launch, failed);
    }
    return std::unique_ptr<ChildProcess>(
        new ChildProcess(pid, std::move(processFd), std::move(output.read), std::move(error.read)));
}

ChildProcess::ChildProcess(pid_t pid, FileDescriptor processFd, FileDescriptor output,
                           FileDescriptor error)
    : pid_(pid),
      processFd_(std::move(processFd)),
      output_(std::move(output)),
      error_(std::move(error)) {}

ChildProcess::~ChildProcess() {
    if (end_) return;
    sendSignal(SIGKILL);  // a no-op when it already exited; SIGKILL cannot be caught
    reap(0);
}

void ChildProcess::pump(std::chrono::duration<double> timeout, std::string& output,
                        std::string& error) {
    waitForNews(timeout);
    drain(output_, output);
    drain(error_, error);
}

void ChildProcess::waitForNews(std::chrono::duration<double> timeout) {
    // Only what is still open is watched: an ended pipe polls readable for ever, and so does
    // the pidfd of an exited process, so watching them would turn this into a spin.
    std::array<pollfd, 3> watched{};
    size_t count = 0;
    if (output_.valid()) watched[count++] = {output_.get(), POLLIN, 0};
    if (error_.valid()) watched[count++] = {error_.get(), POLLIN, 0};
    const bool watchesProcess = !exited_;
    if (watchesProcess) watched[count++] = {processFd_.get(), POLLIN, 0};
    if (count == 0) return;

    using Clock = std::chrono::steady_clock;
    const double seconds = timeout.count();
    const bool forever = seconds >= kForeverSeconds;
    const Clock::duration wait = seconds > 0 && !forever
                                     ? std::chrono::duration_cast<Clock::duration>(timeout)
                                     : Clock::duration::zero();
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        // After EINTR, wait only for what remains of the timeout.
        const timespec remaining =
            timespecOf(std::max(deadline - Clock::now(), Clock::duration::zero()));
        if (::ppoll(watched.data(), count, forever ? nullptr : &remaining, nullptr) >= 0) break;
        if (errno != EINTR) return;
    }
    if (watchesProcess && watched[count - 1].revents != 0) exited_ = true;
}

bool ChildProcess::hasEnded(Stream stream) const {
    switch (stream) {
        case Stream::output:
            return !output_.valid();
        case Stream::error:
            return !error_.valid();
    }
    return true;
}

std::optional<ProcessEnd> ChildProcess::end() {
    if (!end_) end_ = reap(WNOHANG);
    return end_;
}

std::optional<ProcessEnd> ChildProcess::reap(int options) {
    siginfo_t info{};
    while (::waitid(P_PIDFD, id_t(processFd_.get()), &info, WEXITED | options) != 0) {
        if (errno == EINTR) continue;
        exited_ = true;  // ECHILD: reaped elsewhere, so its end is lost
        return ProcessEnd{.signalled = false, .code = kUnknownExitCode};
    }
    if (info.si_pid == 0) return std::nullopt;  // WNOHANG, and it still runs
    exited_ = true;
    return endOf(info);
}

void ChildProcess::terminate() {
    sendSignal(SIGTERM);
}

void ChildProcess::kill() {
    sendSignal(SIGKILL);
}

void ChildProcess::sendSignal(int number) const {
    // Fails with ESRCH once the process has been reaped, which is as it should be.
    signalProcessFd(processFd_.get(), number);
}

}  // namespace quorvik::platform
