// Real host processes behind CreateProcessA. The child reports a failed chdir or exec through a
// close-on-exec pipe, so a program that cannot run makes CreateProcessA fail instead of leaving
// a process that dies at once.
#include <fcntl.h>
#include <platform/control/desktop.h>
#include <platform/desktop.h>
#include <platform/process.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "../system/system_calls.h"
#include "command_line.h"
#include "handles.h"

namespace platform::desktop {
namespace {

struct ProcessState {
    std::mutex lock;
    pid_t pid = 0;
    bool ended = false;

    bool Ended() {
        std::lock_guard guard(lock);
        if (!ended) {
            const pid_t got = ::waitpid(pid, nullptr, WNOHANG);
            if (got == pid || (got < 0 && errno == ECHILD)) ended = true;  // or reaped elsewhere
        }
        return ended;
    }
};

// The process handle and its thread handle share the state; both signal when it has ended.
class Process final : public Waitable {
  public:
    explicit Process(std::shared_ptr<ProcessState> state) : state_(std::move(state)) {}
    bool Signalled() override { return state_->Ended(); }
    bool IsProcess() const override { return true; }

  private:
    std::shared_ptr<ProcessState> state_;
};

std::string Quoted(const char* text) {
    return text == nullptr ? std::string("(null)") : "[" + std::string(text) + "]";
}

}  // namespace
}  // namespace platform::desktop

using namespace platform::desktop;

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD creationFlags, LPVOID environment,
                    LPCSTR currentDirectory, LPSTARTUPINFOA, LPPROCESS_INFORMATION information) {
    const std::string details = "app=" + Quoted(applicationName) + " cmd=" + Quoted(commandLine) +
                                " dir=" + Quoted(currentDirectory);
    auto fail = [&](DWORD error) {
        platform::control::JournalLine("CreateProcessA", details + " failed");
        SetLastError(error);
        return FALSE;
    };
    if (information == nullptr || creationFlags != 0 || environment != nullptr ||
        (applicationName == nullptr && commandLine == nullptr))
        return fail(ERROR_INVALID_PARAMETER);

    std::vector<std::string> args;
    if (commandLine != nullptr) args = platform::SplitCommandLine(commandLine);
    if (args.empty()) args.push_back(applicationName);
    const std::string program = applicationName != nullptr ? applicationName : args.front();
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return fail(ERROR_NOT_ENOUGH_MEMORY);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    if (pid == 0) {
        int error = 0;
        if (currentDirectory != nullptr && ::chdir(currentDirectory) != 0) {
            error = -errno;
        } else {
            if (applicationName != nullptr)
                ::execv(program.c_str(), argv.data());
            else
                ::execvp(program.c_str(), argv.data());
            error = errno;
        }
        [[maybe_unused]] ssize_t written = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    int error = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got > 0) {
        int raw;
        ::waitpid(pid, &raw, 0);
        return fail(error < 0 ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND);
    }

    auto state = std::make_shared<ProcessState>();
    state->pid = pid;
    information->hProcess = AddHandle(std::make_shared<Process>(state));
    information->hThread = AddHandle(std::make_shared<Process>(state));
    information->dwProcessId = static_cast<DWORD>(pid);
    information->dwThreadId = static_cast<DWORD>(pid);
    platform::control::JournalLine("CreateProcessA", details + " pid=" + std::to_string(pid));
    return TRUE;
}
