#include "script/engine/do_shell_script.h"

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/base/file_descriptor.h"
#include "core/descriptor/text_encoding.h"

extern char** environ;

namespace quorvik::script {

namespace {

struct Pipe {
    FileDescriptor read, write;
    static bool create(Pipe& pipe) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        pipe.read.reset(fds[0]);
        pipe.write.reset(fds[1]);
        return true;
    }
};

std::string withoutLastLineEnd(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

ScriptError failure(std::string message) {
    return ScriptError{.number = error_number::kUnknown, .message = std::move(message)};
}

}  // namespace

ScriptResult<Value> doShellScript(const std::string& command, const std::atomic<bool>* interrupt) {
    Pipe output, errors;
    if (!Pipe::create(output) || !Pipe::create(errors)) return failure("Cannot create a pipe.");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output.write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors.write.get(), STDERR_FILENO);
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return failure(std::string("Cannot run /bin/sh: ") + std::strerror(spawned));
    output.write.reset();
    errors.write.reset();

    std::string out, err;
    std::array<pollfd, 2> fds = {{{output.read.get(), POLLIN, 0}, {errors.read.get(), POLLIN, 0}}};
    bool killed = false;
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (interrupt && interrupt->load() && !killed) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
        const int ready = ::poll(fds.data(), fds.size(), 50);
        if (ready < 0 && errno != EINTR) break;
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? out : err).append(buffer, size_t(n));
            } else if (n == 0 || errno != EINTR) {
                fds[i].fd = -1;
            }
        }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (killed)
        return ScriptError{.number = error_number::kUserCanceled, .message = "User canceled."};
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (exitStatus != 0) {
        return ScriptError{
            .number = exitStatus,
            .message = ::quorvik::text::sanitizeUtf8(withoutLastLineEnd(std::move(err)))};
    }
    out = ::quorvik::text::sanitizeUtf8(withoutLastLineEnd(std::move(out)));
    for (char& c : out) {
        if (c == '\n') c = '\r';
    }
    return Value::text(std::move(out));
}

}  // namespace quorvik::script
