// desktop_setup as a process: every path of its state table, on the test clock. The clock
// starts at 0 with the program; the first look at the connection takes 20 ms, so the dialog's
// timer ticks at 120, 220, ... and each tick that finds no connection looks for 20 ms more.
#include <gtest/gtest.h>
#include <platform/control/desktop.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "launcher_run.h"

namespace fs = std::filesystem;

namespace {

const std::string Caption = "Соединение с КПК";
const std::string Waiting =
    "Программа установки ожидает установления соединения Microsoft ActiveSync c Вашим КПК.";

struct PathCase {
    const char* name;
    std::string rapi;   // VELOPIS_RAPI_TEST
    std::string input;  // VELOPIS_DESKTOP_INPUT
    std::string managerMode = "exit:0";
    int exitCode;
    std::optional<long> managerStartsAt;  // nothing: the manager is never started
    bool dialog;
    std::optional<long> uninitAt;  // nothing: CeRapiUninit is not called
};

class LauncherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        sandbox_.emplace(info->name());
        folder_ = sandbox_->Base() / "setup";
        program_ = sandbox_->PlaceLauncher(folder_);
        sandbox_->SetManagerPath(FAKE_MANAGER_FILE);
    }

    // The checks every run shares: the remote-access calls pair up, the manager got the quoted
    // setup.ini of the launcher's folder and ran in that folder.
    void CheckRun(const LauncherRun& run, const PathCase& c, const fs::path& folder) {
        EXPECT_EQ(run.exitCode, c.exitCode);
        std::vector<JournalEntry> starts;  // the processes that did start
        for (const JournalEntry& e : run.Calls("CreateProcessA"))
            if (e.details.find(" pid=") != std::string::npos) starts.push_back(e);
        const auto uninits = run.Calls("CeRapiUninit");
        if (c.managerStartsAt) {
            ASSERT_EQ(starts.size(), 1u);
            EXPECT_EQ(starts[0].ms, *c.managerStartsAt);
            EXPECT_EQ(run.ManagerArgs(), (std::vector<std::string>{
                                             FAKE_MANAGER_FILE, folder.string() + "\\setup.ini"}));
            EXPECT_EQ(run.Manager("cwd"), folder.string());
        } else {
            EXPECT_TRUE(starts.empty());
            EXPECT_TRUE(run.manager.empty());
        }
        EXPECT_EQ(run.First("GetDesktopWindow").has_value(), c.dialog);
        if (c.uninitAt) {
            ASSERT_EQ(uninits.size(), 1u);
            EXPECT_EQ(uninits[0].ms, *c.uninitAt);
            EXPECT_EQ(uninits[0].details, "result=0x00000000");
            if (!starts.empty()) {
                EXPECT_GE(uninits[0].ms, starts[0].ms);
            }
        } else {
            EXPECT_TRUE(uninits.empty());
        }
    }

    std::optional<LauncherSandbox> sandbox_;
    fs::path folder_, program_;
};

TEST_F(LauncherTest, EveryPathEndsWithItsExitCode) {
    const PathCase cases[] = {
        // No dialog; the manager half a second after the start.
        {"already connected", "connect=0", "", "exit:0", 0, 500, false, 500},
        {"the manager's own exit code does not count", "connect=0", "", "exit:7", 0, 500, false,
         500},
        // The first tick at or after 3050 ms is at 3120; the manager 500 ms later.
        {"connected later", "connect=3050", "", "exit:0", 0, 3620, true, 3620},
        // Coming during a tick's 20 ms look, the connection ends that look at once.
        {"connected during a tick's look", "connect=3030", "", "exit:0", 0, 3530, true, 3530},
        {"cancel button", "connect=never", "2050:tap:2", "exit:0", 1, std::nullopt, true, 2050},
        {"Esc", "connect=never", "2050:key:27", "exit:0", 1, std::nullopt, true, 2050},
        {"system menu's Close", "connect=never", "2050:close", "exit:0", 1, std::nullopt, true,
         2050},
        {"cancel after the connection came does nothing", "connect=1000", "5050:tap:2", "exit:0", 0,
         1520, true, 1520},
        // Tick 9001 (at 900120 ms) counts 900100 ms, more than the limit; its look takes 20 ms.
        {"time-out", "connect=never", "", "exit:0", 1, std::nullopt, true, 900140},
        {"connection fails", "connect=1000,result=0x80004005", "", "exit:0", 1, std::nullopt, true,
         1020},
        {"connection fails at once", "connect=0,result=0x80004005", "", "exit:0", 1, std::nullopt,
         false, 0},
        {"remote access cannot start", "init=0x80004005", "", "exit:0", 1, std::nullopt, false,
         std::nullopt},
        // Still running after 15 minutes (the wait's real grace is 2 s here): the launch is done.
        {"manager still running", "connect=0", "", "hang", 0, 500, false, 900500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LauncherRun run =
            sandbox_->Run(program_, {{"VELOPIS_RAPI_TEST", c.rapi},
                                     {"VELOPIS_DESKTOP_INPUT", c.input},
                                     {"VELOPIS_FAKE_MANAGER_MODE", c.managerMode}});
        CheckRun(run, c, folder_);
        const auto init = run.First("CeRapiInitEx");
        ASSERT_TRUE(init.has_value());
        EXPECT_EQ(init->ms, 0);
        if (c.managerMode == "hang") {
            const auto wait = run.First("WaitForSingleObject");
            ASSERT_TRUE(wait.has_value());
            EXPECT_EQ(wait->details, "process ms=900000 timeout");
            const auto pid = run.Manager("pid");
            ASSERT_TRUE(pid.has_value());
            EXPECT_EQ(::kill(std::stoi(*pid), 0), 0) << "the manager should still be running";
            ::kill(std::stoi(*pid), SIGKILL);
        } else if (c.managerStartsAt) {
            const auto wait = run.First("WaitForSingleObject");
            ASSERT_TRUE(wait.has_value());
            EXPECT_EQ(wait->details, "process ms=900000 ended");
        }
    }
}

TEST_F(LauncherTest, TheDialogWhileItWaits) {
    const LauncherRun run =
        sandbox_->Run(program_, {{"VELOPIS_RAPI_TEST", "connect=never"},
                                 {"VELOPIS_DESKTOP_INPUT",
                                  "1050:snapshot;1050:progress:1000;10550:progress:1000;"
                                  "899050:snapshot;11050:key:27"}});
    EXPECT_EQ(run.exitCode, 1);
    const auto window = run.First("window");
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->ms, 1050);
    EXPECT_NE(window->details.find("text=[" + Caption + "]"), std::string::npos) << window->details;
    EXPECT_NE(window->details.find("visible=1"), std::string::npos);
    // Pop-up, caption, system menu, modal frame, centred, foreground, font.
    EXPECT_NE(window->details.find("style=0x90c80ac0"), std::string::npos) << window->details;
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(window->details.c_str() + window->details.find("rect="),
                          "rect=%d,%d,%d,%d", &left, &top, &width, &height),
              4);
    EXPECT_NEAR(left, (240 - width) / 2, 1);  // centred on the 240 by 320 screen
    EXPECT_NEAR(top, (320 - height) / 2, 1);
    EXPECT_GT(width, 189);  // 189 dialog units are wider than 189 pixels in an 8-point font

    std::vector<std::string> controls;
    for (const JournalEntry& e : run.Calls("control"))
        if (e.ms == 1050) controls.push_back(e.details.substr(0, e.details.find(" rect=")));
    std::sort(controls.begin(), controls.end());
    EXPECT_EQ(controls, (std::vector<std::string>{"id=-1 text=[" + Waiting + "]", "id=1000 text=[]",
                                                  "id=2 text=[Отмена]"}));

    // One step a tick from 0 to 100, then again from the beginning.
    const auto progress = run.Calls("progress");
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_EQ(progress[0].details, "id=1000 pos=10");  // 10 ticks by 1050 ms
    EXPECT_EQ(progress[1].details, "id=1000 pos=5");   // 105 ticks by 10550 ms
    // The Esc at 11050 ended it long before the snapshot planned at 899050.
    EXPECT_EQ(run.Calls("window").size(), 1u);
}

TEST_F(LauncherTest, AFolderWithSpacesIsStillOneArgument) {
    const fs::path folder = sandbox_->Base() / "my setup folder" / "Velopis 1.0";
    const fs::path program = sandbox_->PlaceLauncher(folder);
    const LauncherRun run = sandbox_->Run(program, {{"VELOPIS_RAPI_TEST", "connect=0"}});
    CheckRun(run, {"spaces", "", "", "exit:0", 0, 500, false, 500}, folder);
    const auto start = run.First("CreateProcessA");
    ASSERT_TRUE(start.has_value());
    EXPECT_NE(start->details.find("cmd=[\"" FAKE_MANAGER_FILE "\" \"" + folder.string() +
                                  "\\setup.ini\"]"),
              std::string::npos)
        << start->details;
}

TEST_F(LauncherTest, WithoutTheManagerNothingIsTouched) {
    const struct {
        const char* name;
        std::optional<std::string> manager;  // nothing: the key has no default value
    } cases[] = {
        {"no value", std::nullopt},
        {"a manager path that does not fit 260 bytes", "/" + std::string(300, 'm')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(sandbox_->DesktopRoot() / "registry.txt");
        if (c.manager) sandbox_->SetManagerPath(*c.manager);
        const LauncherRun run = sandbox_->Run(program_, {{"VELOPIS_RAPI_TEST", "connect=0"}});
        CheckRun(run, {c.name, "", "", "", 1, std::nullopt, false, std::nullopt}, folder_);
        EXPECT_FALSE(run.First("CeRapiInitEx").has_value());
    }
}

TEST_F(LauncherTest, AManagerThatCannotStart) {
    sandbox_->SetManagerPath((sandbox_->Base() / "no-such-manager").string());
    const LauncherRun run = sandbox_->Run(program_, {{"VELOPIS_RAPI_TEST", "connect=0"}});
    CheckRun(run, {"cannot start", "", "", "", 1, std::nullopt, false, 500}, folder_);
    const auto start = run.First("CreateProcessA");
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->ms, 500);
    EXPECT_NE(start->details.find(" failed"), std::string::npos);
}

// The launcher's buffers hold 260 bytes with the terminator: a command line of 259 bytes runs,
// one of 260 does not, and neither does a program path that does not fit.
TEST_F(LauncherTest, PathsAndCommandLinesOverTheLimitStartNothing) {
    const fs::path folder = sandbox_->Base() / "f";
    const fs::path program = sandbox_->PlaceLauncher(folder);
    // The command line is "<manager>" "<folder>\setup.ini": 15 bytes besides the two paths.
    const size_t fixed = 15 + folder.string().size();
    for (const size_t length : {size_t(259), size_t(260)}) {
        SCOPED_TRACE(length);
        fs::path manager = sandbox_->Base() / "m";
        const size_t name = length - fixed - manager.string().size() - 1;
        manager /= std::string(name, 'x');
        fs::create_directories(manager.parent_path());
        fs::copy_file(FAKE_MANAGER_FILE, manager, fs::copy_options::overwrite_existing);
        sandbox_->SetManagerPath(manager.string());
        const LauncherRun run = sandbox_->Run(program, {{"VELOPIS_RAPI_TEST", "connect=0"}});
        if (length == 259) {
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(run.ManagerArgs().size(), 2u);
            const auto start = run.First("CreateProcessA");
            ASSERT_TRUE(start.has_value());
            const size_t begin = start->details.find("cmd=[") + 5;
            EXPECT_EQ(start->details.find("] dir=") - begin, 259u);
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_FALSE(run.First("CeRapiInitEx").has_value());
            EXPECT_TRUE(run.manager.empty());
        }
    }

    // The program itself in a folder whose path does not fit.
    sandbox_->SetManagerPath(FAKE_MANAGER_FILE);
    const fs::path deep = sandbox_->Base() / std::string(120, 'd') / std::string(120, 'e');
    const LauncherRun run =
        sandbox_->Run(sandbox_->PlaceLauncher(deep), {{"VELOPIS_RAPI_TEST", "connect=0"}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.First("CeRapiInitEx").has_value());
    EXPECT_TRUE(run.manager.empty());
}

// Without a script the connection is the device program's: its file, held by a live process.
TEST_F(LauncherTest, TheRunningDeviceIsTheConnection) {
    ASSERT_TRUE(platform::control::MarkDeviceRunning(sandbox_->DeviceRoot()));
    const LauncherRun run = sandbox_->Run(program_, {});
    CheckRun(run, {"device running", "", "", "exit:0", 0, 500, false, 500}, folder_);
    platform::control::ClearDeviceRunning(sandbox_->DeviceRoot());

    // A device that went away: the launcher waits until cancelled.
    std::ofstream(sandbox_->DeviceRoot() / ".device-running") << ::getpid() << "\n";
    const LauncherRun stale = sandbox_->Run(program_, {{"VELOPIS_DESKTOP_INPUT", "3050:tap:2"}});
    CheckRun(stale, {"device gone", "", "", "exit:0", 1, std::nullopt, true, 3050}, folder_);
}

}  // namespace
