#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace sonalto::test {

struct CommandResult {
    int exitCode = -1;  // the exit status, or minus the signal that killed the process
    std::string out;
    std::string err;
};

struct ProcessOptions {
    std::vector<std::pair<std::string, std::string>> environment;  // set for the child only
    std::string workingDir;                                        // empty: the test's own
    bool stderrTerminal = false;  // a pseudo-terminal on standard error instead of a pipe
};

// A program running beside the test, standard input /dev/null, both outputs captured.
class ChildProcess {
  public:
    // argv[0] is looked up on PATH when it has no slash.
    explicit ChildProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});
    ~ChildProcess();  // kills a process that has not been waited for
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Signal(int signal);
    // Reads both outputs to their end and waits for the exit.
    CommandResult Wait();

  private:
    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
};

// A command line run by /bin/sh.
CommandResult RunCommand(const std::string& shellCommand);

// Single-quoted for /bin/sh.
std::string ShellQuote(const std::string& text);

}  // namespace sonalto::test
