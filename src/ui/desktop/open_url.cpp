#include "ui/desktop/open_url.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

extern char** environ;

namespace sonalto::ui {
namespace {

// xdg-open's own exit codes.
constexpr int kXdgFileMissing = 2;
constexpr int kXdgNoTool = 3;
constexpr int kXdgActionFailed = 4;

// How long the window waits for xdg-open's verdict. A desktop's opener answers at once; the
// generic one runs the browser itself and answers when the browser ends.
constexpr auto kAnswerWait = std::chrono::milliseconds(2000);

// Starts the program found on PATH with one argument; nothing when it cannot be started.
std::optional<pid_t> Spawn(const char* program, const QByteArray& argument) {
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument.constData()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return std::nullopt;
    return pid;
}

// The child's exit status if it ends within the wait; nothing while it still runs, and then a
// thread of its own waits for it, so it never stays a zombie.
std::optional<int> WaitBriefly(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0) return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return std::nullopt;
}

}  // namespace

int OpenUrl(const QString& address) {
    const std::optional<pid_t> pid = Spawn("xdg-open", address.toUtf8());
    // A program that cannot be started reads as a file that was not found.
    if (!pid) return kOpenFileNotFound;
    const std::optional<int> status = WaitBriefly(*pid);
    if (!status) return kOpenSucceeded;
    if (!WIFEXITED(*status)) return kXdgActionFailed;
    switch (const int code = WEXITSTATUS(*status)) {
        case 0:
            return kOpenSucceeded;
        case kXdgFileMissing:
            return kOpenFileNotFound;
        case kXdgNoTool:
            return kOpenNoAssociation;
        case 127:  // the shell of a script could not find its program
            return kOpenFileNotFound;
        default:
            // Never above the success line: a failure must read as one.
            return code > kOpenSucceededAbove ? kXdgActionFailed : code;
    }
}

QString HyperlinkErrorText(int code) {
    switch (code) {
        case 0:
            return QStringLiteral("The operating system is out\nof memory or resources.");
        case 2:
            return QStringLiteral("The specified file was not found.");
        case 3:
            return QStringLiteral("The specified path was not found.");
        case 5:
            return QStringLiteral("The operating system denied\naccess to the specified file.");
        case 8:
            return QStringLiteral("There was not enough memory to complete the operation.");
        case 11:
            return QStringLiteral(
                "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).");
        case 26:
            return QStringLiteral("A sharing violation occurred. ");
        case 27:
            return QStringLiteral("The filename association is\nincomplete or invalid.");
        case 28:
            return QStringLiteral(
                "The DDE transaction could not\nbe completed because the request timed out.");
        case 29:
            return QStringLiteral("The DDE transaction failed.");
        case 30:
            return QStringLiteral(
                "The DDE transaction could not\nbe completed because other DDE transactions\n"
                "were being processed.");
        case 31:
            return QStringLiteral(
                "There is no application associated\nwith the given filename extension.");
        case 32:
            return QStringLiteral("The specified dynamic-link library was not found.");
        default:
            return QStringLiteral("Unknown Error (%1) occurred.").arg(code);
    }
}

}  // namespace sonalto::ui
