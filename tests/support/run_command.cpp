#include "support/run_command.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace sonalto::test {

namespace {

// The test's environment with the given variables replaced or added, as "NAME=value" texts.
std::vector<std::string> ChildEnvironment(
    const std::vector<std::pair<std::string, std::string>>& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const auto& [name, value] : changes) replaced |= text.starts_with(name + "=");
        if (!replaced) entries.push_back(text);
    }
    for (const auto& [name, value] : changes) entries.push_back(name + "=" + value);
    return entries;
}

// Pointers into `texts`, ending with the null pointer that exec wants.
std::vector<char*> PointerList(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
    // Close-on-exec everywhere, so that a second child never holds this one's outputs open;
    // the copies made for the child's standard outputs are inherited as they should be.
    int outPipe[2];
    int errPair[2];  // [0] read by the test, [1] the child's standard error
    if (pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (options.stderrTerminal) {
        if (openpty(&errPair[0], &errPair[1], nullptr, nullptr, nullptr) != 0) {
            throw std::runtime_error("openpty failed");
        }
        fcntl(errPair[0], F_SETFD, FD_CLOEXEC);
        fcntl(errPair[1], F_SETFD, FD_CLOEXEC);
    } else if (pipe2(errPair, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<std::string> args = argv;
    std::vector<std::string> environment = ChildEnvironment(options.environment);
    const std::vector<char*> argPointers = PointerList(args);
    const std::vector<char*> environmentPointers = PointerList(environment);

    // posix_spawn rather than fork: copying the page tables of a sanitizer build for every
    // command would cost more than most of the commands themselves.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.workingDir.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDir.c_str());
    }
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPair[1], STDERR_FILENO);
    const int spawned = posix_spawnp(&pid_, argPointers[0], &actions, nullptr, argPointers.data(),
                                     environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPair[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(outPipe[0]);
        close(errPair[0]);
        throw std::runtime_error("cannot start " + argv.front() + ": " + std::strerror(spawned));
    }
    outFd_ = outPipe[0];
    errFd_ = errPair[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (outFd_ >= 0) close(outFd_);
    if (errFd_ >= 0) close(errFd_);
}

void ChildProcess::Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

CommandResult ChildProcess::Wait() {
    CommandResult result;
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int remaining = 2;
    while (remaining > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {  // a pseudo-terminal ends with EIO
                fds[i].fd = -1;
                --remaining;
            }
        }
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return result;
}

CommandResult RunCommand(const std::string& shellCommand) {
    return ChildProcess({"/bin/sh", "-c", shellCommand}).Wait();
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace sonalto::test
