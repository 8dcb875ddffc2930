// The remote-access stand-in: the device program's file, the test script, the record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <platform/control/clock.h>
#include <platform/control/desktop.h>
#include <platform/control/device.h>
#include <platform/desktop.h>
#include <platform/rapi.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "ended_pid.h"
#include "leak_check.h"

namespace fs = std::filesystem;
using namespace platform::control;

namespace {

class RapiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("velopis-rapi-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        ResetDevice(root_);
    }
    void TearDown() override {
        velopis_test::ExpectNothingLeftOpen();
        ResetDevice(root_);
        fs::remove_all(root_);
    }
    void WriteRunningFile(const std::string& text) {
        std::ofstream(DeviceRunningFile(root_)) << text;
    }
    // The file as a running device holds it: locked through the returned descriptor.
    int WriteLockedRunningFile(const std::string& text) {
        WriteRunningFile(text);
        const int fd = open(DeviceRunningFile(root_).c_str(), O_RDONLY);
        EXPECT_EQ(flock(fd, LOCK_EX), 0);
        return fd;
    }

    fs::path root_;
};

TEST_F(RapiTest, ConnectedWhileALiveProcessHoldsTheFile) {
    const struct {
        const char* name;
        std::optional<std::string> file;
        bool locked;
        bool connected;
    } cases[] = {
        {"no file", std::nullopt, false, false},
        {"live process", std::to_string(getpid()) + "\n", true, true},
        {"live process, no newline", std::to_string(getpid()), true, true},
        {"live process, CRLF", std::to_string(getpid()) + "\r\n", true, true},
        // A crashed device's file whose process id a live process got since.
        {"stale file naming a live process", std::to_string(getpid()) + "\n", false, false},
        {"ended process", std::to_string(EndedPid()) + "\n", true, false},
        {"empty", "", true, false},
        {"not a number", "device\n", true, false},
        {"trailing text", std::to_string(getpid()) + "x\n", true, false},
        {"zero", "0\n", true, false},
        {"negative", "-1\n", true, false},
        {"huge", "99999999999999999999\n", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(DeviceRunningFile(root_));
        int held = -1;
        if (c.file && c.locked)
            held = WriteLockedRunningFile(*c.file);
        else if (c.file)
            WriteRunningFile(*c.file);
        EXPECT_EQ(DeviceIsRunning(root_), c.connected);

        RAPIINIT init = {12, nullptr, 0x1234};
        ASSERT_EQ(CeRapiInitEx(&init), S_OK);
        ASSERT_NE(init.heRapiInit, nullptr);
        EXPECT_EQ(WaitForSingleObject(init.heRapiInit, 20),
                  c.connected ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
        EXPECT_EQ(init.hrRapiInit, c.connected ? S_OK : 0x1234);
        EXPECT_EQ(CeRapiUninit(), S_OK);
        if (held >= 0) close(held);
    }
}

TEST_F(RapiTest, TheDeviceSideMarksAndClearsItsFile) {
    EXPECT_TRUE(MarkDeviceRunning(root_));
    EXPECT_TRUE(DeviceIsRunning(root_));
    ClearDeviceRunning(root_);
    EXPECT_FALSE(fs::exists(DeviceRunningFile(root_)));
    EXPECT_FALSE(DeviceIsRunning(root_));
    // A file of another device program is left alone.
    WriteRunningFile("1\n");
    ClearDeviceRunning(root_);
    EXPECT_TRUE(fs::exists(DeviceRunningFile(root_)));
}

TEST_F(RapiTest, AConnectionThatComesLaterOnTheClock) {
    SetRapiScript({S_OK, 300, E_FAIL});
    RAPIINIT init = {12, nullptr, 0};
    const uint64_t start = Now();
    ASSERT_EQ(CeRapiInitEx(&init), S_OK);
    EXPECT_EQ(WaitForSingleObject(init.heRapiInit, 20), WAIT_TIMEOUT);
    EXPECT_EQ(init.hrRapiInit, 0);
    AdvanceClock(250);
    EXPECT_EQ(Now(), start + 270);
    // The wait ends when the connection comes, 30 ms into it, with the script's result.
    EXPECT_EQ(WaitForSingleObject(init.heRapiInit, 100), WAIT_OBJECT_0);
    EXPECT_EQ(Now(), start + 300);
    EXPECT_EQ(init.hrRapiInit, E_FAIL);
    EXPECT_EQ(WaitForSingleObject(init.heRapiInit, 0), WAIT_OBJECT_0);  // stays signalled
    HANDLE event = init.heRapiInit;
    EXPECT_EQ(CeRapiUninit(), S_OK);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);  // closed with the connection
}

TEST_F(RapiTest, ScriptedFailuresAndMisuse) {
    SetRapiScript({E_FAIL, 0, S_OK});
    RAPIINIT init = {12, nullptr, 0};
    EXPECT_EQ(CeRapiInitEx(&init), E_FAIL);
    EXPECT_EQ(init.heRapiInit, nullptr);
    EXPECT_FALSE(RapiCallCounts().open);
    EXPECT_EQ(CeRapiUninit(), E_FAIL);  // nothing to end

    ClearRapiScript();
    RAPIINIT small = {8, nullptr, 0};
    EXPECT_EQ(CeRapiInitEx(&small), E_INVALIDARG);
    EXPECT_EQ(CeRapiInitEx(nullptr), E_INVALIDARG);
    ASSERT_EQ(CeRapiInitEx(&init), S_OK);
    RAPIINIT second = {12, nullptr, 0};
    EXPECT_EQ(CeRapiInitEx(&second), CERAPI_E_ALREADYINITIALIZED);
    EXPECT_EQ(CeRapiUninit(), S_OK);
    EXPECT_EQ(CeRapiUninit(), E_FAIL);
}

TEST_F(RapiTest, ScriptsReadFromTheirText) {
    const struct {
        const char* text;
        std::optional<RapiScript> script;
    } cases[] = {
        {"", RapiScript{}},
        {"connect=0", RapiScript{S_OK, 0, S_OK}},
        {"connect=3000,result=0x80004005", RapiScript{S_OK, 3000, E_FAIL}},
        {"init=0x80004005", RapiScript{E_FAIL, std::nullopt, S_OK}},
        {"connect=never,result=-2147467259", RapiScript{S_OK, std::nullopt, E_FAIL}},
        {"connect=soon", std::nullopt},
        {"connect=-5", std::nullopt},
        {"speed=3", std::nullopt},
        {"connect", std::nullopt},
        {"result=0x1FFFFFFFF", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = ParseRapiScript(c.text);
        ASSERT_EQ(got.has_value(), c.script.has_value());
        if (!got) continue;
        EXPECT_EQ(got->initResult, c.script->initResult);
        EXPECT_EQ(got->connectAfterMs, c.script->connectAfterMs);
        EXPECT_EQ(got->connectResult, c.script->connectResult);
    }
}

}  // namespace
