#include "settings/registration.h"

#include <gtest/gtest.h>
#include <platform/control/debug_output.h>
#include <platform/control/leaks.h>
#include <platform/control/registry.h>
#include <platform/registry.h>

#include <string>
#include <vector>

#include "device_fixture.h"
#include "settings/settings_store.h"

namespace {

using platform::control::ReadRegistryValue;

const std::u16string ClassKey = ClassKeyPath;

std::vector<BYTE> WithTerminator(std::u16string_view text) {
    std::vector<BYTE> bytes;
    for (char16_t c : text) bytes.insert(bytes.end(), {BYTE(c & 0xFF), BYTE(c >> 8)});
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

class RegistrationTest : public DeviceTest {
  protected:
    void CreateClsidRoot() {
        platform::control::WriteRegistryDword(HKEY_CLASSES_ROOT, u"CLSID", u"x", 0);
    }

    void ExpectEntries() {
        const struct {
            std::u16string key;
            std::u16string data;
        } entries[] = {
            {ClassKey, u"Velopis"},
            {ClassKey + u"\\InProcServer32", u"\\Program Files\\Velopis\\Velopis.dll"},
            {ClassKey + u"\\IsSIPInputMethod", u"1"},
            {ClassKey + u"\\DefaultIcon", u"\\Program Files\\Velopis\\Velopis.dll,0"},
        };
        for (const auto& e : entries) {
            SCOPED_TRACE(std::string(e.key.begin(), e.key.end()));
            auto value = ReadRegistryValue(HKEY_CLASSES_ROOT, e.key, u"");
            ASSERT_TRUE(value.has_value());
            EXPECT_EQ(value->type, static_cast<DWORD>(REG_SZ));
            EXPECT_EQ(value->data, WithTerminator(e.data));
        }
        const std::vector<std::u16string> subkeys = {u"InProcServer32", u"IsSIPInputMethod",
                                                     u"DefaultIcon"};
        EXPECT_EQ(platform::control::ListRegistryKeys(HKEY_CLASSES_ROOT, ClassKey), subkeys);
    }
};

TEST_F(RegistrationTest, WritesTheFourEntriesAndTwiceLeavesTheSame) {
    CreateClsidRoot();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(RegisterServer(VelopisClassIdText), S_OK);
        ExpectEntries();
        EXPECT_EQ(platform::control::OpenKeyCount(), 0);
    }
    EXPECT_TRUE(platform::control::DebugOutput().empty());
}

TEST_F(RegistrationTest, KeepsTheSettingsKeyBesideIt) {
    CreateClsidRoot();
    platform::control::WriteRegistryDword(HKEY_CLASSES_ROOT, ClassKey + u"\\Information", u"Delay",
                                          300);
    EXPECT_EQ(RegisterServer(VelopisClassIdText), S_OK);
    EXPECT_EQ(platform::control::ReadRegistryDword(HKEY_CLASSES_ROOT, ClassKey + u"\\Information",
                                                   u"Delay"),
              300u);
}

TEST_F(RegistrationTest, WithoutTheClsidKeyFailsWithTheDebugText) {
    EXPECT_EQ(RegisterServer(VelopisClassIdText), E_FAIL);
    const std::vector<std::u16string> expected = {u"Failed to create the CLSID key"};
    EXPECT_EQ(platform::control::DebugOutput(), expected);
    EXPECT_TRUE(platform::control::ListRegistryKeys(HKEY_CLASSES_ROOT, u"").empty());
    EXPECT_EQ(platform::control::OpenKeyCount(), 0);
}

}  // namespace
