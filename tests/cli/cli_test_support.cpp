#include "cli/cli_test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace sonalto::test {

ScopedTempDir::ScopedTempDir() {
    std::string pattern = (fs::temp_directory_path() / "sonalto-cli-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScopedTempDir::~ScopedTempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

CliProcess::CliProcess(const std::vector<std::string>& args, const fs::path& home,
                       bool stderrTerminal, const fs::path& workingDir) {
    int outPipe[2];
    int errPair[2];  // [0] read by the test, [1] the child's standard error
    if (pipe(outPipe) != 0) throw std::runtime_error("pipe failed");
    if (stderrTerminal) {
        if (openpty(&errPair[0], &errPair[1], nullptr, nullptr, nullptr) != 0) {
            throw std::runtime_error("openpty failed");
        }
    } else if (pipe(errPair) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const fs::path config = home / ".config";
    fs::create_directories(config);

    std::vector<std::string> argv{SONALTO_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argvPointers;
    for (std::string& arg : argv) argvPointers.push_back(arg.data());
    argvPointers.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
        if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) _exit(126);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPair[1], STDERR_FILENO);
        close(outPipe[0]);
        close(errPair[0]);
        execv(argvPointers[0], argvPointers.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPair[1]);
    outFd_ = outPipe[0];
    errFd_ = errPair[0];
}

CliProcess::~CliProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (outFd_ >= 0) close(outFd_);
    if (errFd_ >= 0) close(errFd_);
}

void CliProcess::Signal(int signal) {
    kill(pid_, signal);
}

CliResult CliProcess::Wait() {
    CliResult result;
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

CliResult RunCli(const std::vector<std::string>& args, const fs::path& home,
                 const fs::path& workingDir) {
    return CliProcess(args, home, false, workingDir).Wait();
}

fs::path Fixture(const std::string& name) {
    return fs::path(SONALTO_FIXTURES) / "cli" / name;
}

namespace {

void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

void WriteNoiseWav(const fs::path& file, uint32_t sampleRate, uint16_t channels, double seconds) {
    const auto frames = static_cast<uint32_t>(sampleRate * seconds);
    const uint32_t dataBytes = frames * channels * 2;
    std::string bytes = "RIFF";
    PutLittleEndian(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, 1, 2);  // PCM
    PutLittleEndian(bytes, channels, 2);
    PutLittleEndian(bytes, sampleRate, 4);
    PutLittleEndian(bytes, sampleRate * channels * 2, 4);
    PutLittleEndian(bytes, channels * 2, 2);
    PutLittleEndian(bytes, 16, 2);
    bytes += "data";
    PutLittleEndian(bytes, dataBytes, 4);
    uint32_t state = 12345;
    for (uint32_t i = 0; i < frames * channels; ++i) {
        state = state * 1664525u + 1013904223u;
        PutLittleEndian(bytes, (state >> 16) / 4, 2);  // quarter scale
    }
    WriteFile(file, bytes);
}

std::string CommandOutput(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string output;
    char buffer[256];
    std::size_t count = 0;
    while ((count = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) output.append(buffer, count);
    return output;
}

std::string Ffprobe(const fs::path& file, const std::string& entry) {
    std::string output =
        CommandOutput("ffprobe -v error -show_entries " + entry +
                      " -of default=noprint_wrappers=1:nokey=1 '" + file.string() + "'");
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace sonalto::test
