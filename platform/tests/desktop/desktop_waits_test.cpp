// Events, processes and waiting on them, on the manual clock and in real time; the desktop
// window.
#include <gtest/gtest.h>
#include <platform/control/inspection.h>
#include <platform/control/clock.h>
#include <platform/control/desktop.h>
#include <platform/control/device.h>
#include <platform/desktop.h>
#include <platform/process.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace fs = std::filesystem;
using namespace platform::control;

namespace {

class DesktopWaitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() / ("velopis-desktop-waits-" + std::to_string(getpid()));
        fs::remove_all(base_);
        fs::create_directories(base_);
        ResetDevice(base_);
    }
    void TearDown() override { fs::remove_all(base_); }

    // Starts /bin/sh with a script; the handle (null when it failed).
    HANDLE Shell(const std::string& script, const char* folder = nullptr, pid_t* pid = nullptr) {
        std::string line = "sh -c \"" + script + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info = {};
        if (!CreateProcessA("/bin/sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder,
                            &startup, &info))
            return nullptr;
        EXPECT_TRUE(CloseHandle(info.hThread));
        EXPECT_GT(info.dwProcessId, 0u);
        if (pid != nullptr) *pid = static_cast<pid_t>(info.dwProcessId);
        return info.hProcess;
    }

    fs::path base_;
};

TEST_F(DesktopWaitsTest, ProcessesRunInTheirFolder) {
    fs::create_directories(base_ / "a folder");
    HANDLE process = Shell("pwd > where.txt; exit 3", (base_ / "a folder").c_str());
    ASSERT_NE(process, nullptr);
    UseRealTimeClock();
    EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
    UseManualClock();
    std::ifstream where(base_ / "a folder" / "where.txt");
    std::string folder;
    std::getline(where, folder);
    EXPECT_EQ(fs::path(folder), fs::canonical(base_ / "a folder"));
    EXPECT_TRUE(CloseHandle(process));
}

TEST_F(DesktopWaitsTest, ProgramsThatCannotRunFailToStart) {
    const struct {
        const char* name;
        const char* program;
        const char* folder;
        DWORD error;
    } cases[] = {
        {"missing program", "/nonexistent/program", nullptr, ERROR_FILE_NOT_FOUND},
        {"not executable", "/etc/hostname", nullptr, ERROR_FILE_NOT_FOUND},
        {"missing folder", "/bin/sh", "/nonexistent/folder", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char line[] = "x";
        STARTUPINFOA startup = {};
        PROCESS_INFORMATION info = {};
        EXPECT_FALSE(CreateProcessA(c.program, line, nullptr, nullptr, FALSE, 0, nullptr, c.folder,
                                    &startup, &info));
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST_F(DesktopWaitsTest, ARunningProcessStillActiveAfterAWaitThatTimedOut) {
    pid_t pid = 0;
    HANDLE process = Shell("exec sleep 30", nullptr, &pid);
    ASSERT_NE(process, nullptr);
    UseRealTimeClock();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(process, 100), WAIT_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    UseManualClock();
    // The manual clock: the grace passes in real time, then the whole time-out on the clock.
    SetProcessGrace(50);
    const uint64_t before = Now();
    EXPECT_EQ(WaitForSingleObject(process, 900000), WAIT_TIMEOUT);
    EXPECT_EQ(Now(), before + 900000);
    SetProcessGrace(10000);
    ::kill(pid, SIGKILL);
    UseRealTimeClock();
    EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
    UseManualClock();
    CloseHandle(process);
}

TEST_F(DesktopWaitsTest, TheDesktopWindowIsHiddenAndLasts) {
    HWND desktop = GetDesktopWindow();
    ASSERT_TRUE(IsWindow(desktop));
    EXPECT_FALSE(IsWindowVisible(desktop));
    EXPECT_EQ(GetDesktopWindow(), desktop);
    ResetDevice(base_);
    EXPECT_FALSE(IsWindow(desktop));
    EXPECT_TRUE(IsWindow(GetDesktopWindow()));
}

}  // namespace
