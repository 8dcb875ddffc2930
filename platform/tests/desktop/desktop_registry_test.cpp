// The desktop registry: its own tree in the desktop root, read by the A calls in UTF-8, apart
// from the handheld's registry.
#include <gtest/gtest.h>
#include <platform/control/desktop.h>
#include <platform/control/device.h>
#include <platform/control/registry.h>
#include <platform/desktop.h>
#include <unistd.h>

#include <cstring>

#include "leak_check.h"

namespace fs = std::filesystem;
using namespace platform::control;

namespace {

const std::u16string Key = u"software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAppMgr.exe";

class DesktopRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base_ =
            fs::temp_directory_path() / ("velopis-desktop-registry-" + std::to_string(getpid()));
        fs::remove_all(base_);
        fs::create_directories(base_ / "device");
        ResetDevice(base_ / "device");
        SetDesktopRoot(base_ / "desktop");
    }
    void TearDown() override {
        velopis_test::ExpectNothingLeftOpen();
        fs::remove_all(base_);
    }

    // The default value of Key through the A calls, read into a buffer of `size` bytes.
    LONG Query(DWORD size, std::string& text, DWORD& reported, DWORD& type) {
        HKEY key = nullptr;
        LONG opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                                    "software\\Microsoft\\Windows\\CurrentVersion\\App "
                                    "Paths\\CEAppMgr.exe",
                                    0, 0x20019, &key);
        if (opened != ERROR_SUCCESS) return opened;
        std::vector<char> buffer(size + 1, 'X');
        reported = size;
        LONG result = RegQueryValueExA(key, nullptr, nullptr, &type,
                                       reinterpret_cast<LPBYTE>(buffer.data()), &reported);
        text.assign(buffer.data(), result == ERROR_SUCCESS ? reported : 0);
        return result;
    }

    fs::path base_;
};

TEST_F(DesktopRegistryTest, StringsComeBackInUtf8WithinTheBufferRule) {
    const std::u16string path250(249, u'p');
    const struct {
        const char* name;
        std::u16string stored;
        DWORD buffer;
        LONG result;
        std::string text;  // with its terminator
        DWORD size;
    } cases[] = {
        {"plain", u"/opt/mgr", 260, ERROR_SUCCESS, std::string("/opt/mgr\0", 9), 9},
        {"Cyrillic in UTF-8", u"/opt/Менеджер", 260, ERROR_SUCCESS,
         std::string("/opt/\xd0\x9c\xd0\xb5\xd0\xbd\xd0\xb5\xd0\xb4\xd0\xb6\xd0\xb5\xd1\x80\0", 22),
         22},
        {"exactly the buffer", path250, 250, ERROR_SUCCESS, std::string(249, 'p') + '\0', 250},
        {"one byte too long", path250, 249, ERROR_MORE_DATA, "", 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDesktopRegistryString(HKEY_LOCAL_MACHINE, Key, u"", c.stored);
        std::string text;
        DWORD size = 0, type = 0;
        EXPECT_EQ(Query(c.buffer, text, size, type), c.result);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(text, c.text);
        if (c.result == ERROR_SUCCESS) {
            EXPECT_EQ(type, DWORD(REG_SZ));
        }
    }
}

TEST_F(DesktopRegistryTest, MissingKeysAndValuesAreNotFound) {
    std::string text;
    DWORD size = 0, type = 0;
    EXPECT_EQ(Query(260, text, size, type), ERROR_FILE_NOT_FOUND);
    // The key without its default value.
    WriteDesktopRegistryString(HKEY_LOCAL_MACHINE, Key, u"Other", u"x");
    EXPECT_EQ(Query(260, text, size, type), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(reinterpret_cast<HKEY>(uintptr_t(0x5000)), nullptr, nullptr, nullptr,
                               nullptr, &size),
              ERROR_INVALID_HANDLE);
}

TEST_F(DesktopRegistryTest, IsApartFromTheHandheldsAndKeptInTheDesktopRoot) {
    WriteRegistryString(HKEY_LOCAL_MACHINE, Key, u"", u"/handheld/only");
    std::string text;
    DWORD size = 0, type = 0;
    EXPECT_EQ(Query(260, text, size, type), ERROR_FILE_NOT_FOUND);

    WriteDesktopRegistryString(HKEY_LOCAL_MACHINE, Key, u"", u"/desktop/mgr");
    EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE, Key, u""), u"/handheld/only");
    EXPECT_TRUE(fs::exists(base_ / "desktop" / "registry.txt"));

    // Another process (here: the same file read again) sees what was written.
    SetDesktopRoot(base_ / "desktop");
    ASSERT_EQ(Query(260, text, size, type), ERROR_SUCCESS);
    EXPECT_STREQ(text.c_str(), "/desktop/mgr");
    SetDesktopRoot(base_ / "elsewhere");
    EXPECT_EQ(Query(260, text, size, type), ERROR_FILE_NOT_FOUND);
}

TEST_F(DesktopRegistryTest, SizeQueryWithoutBuffer) {
    WriteDesktopRegistryString(HKEY_LOCAL_MACHINE, Key, u"", u"abc");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                            "SOFTWARE\\microsoft\\windows\\currentversion\\app "
                            "paths\\ceappmgr.exe",
                            0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    BYTE data[8];
    EXPECT_EQ(RegQueryValueExA(key, "", nullptr, nullptr, data, nullptr), ERROR_INVALID_PARAMETER);
}

}  // namespace
