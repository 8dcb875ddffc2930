#include "settings/settings_store.h"

#include <gtest/gtest.h>
#include <platform/control/leaks.h>
#include <platform/control/registry.h>
#include <platform/registry.h>

#include <cstring>
#include <string>
#include <vector>

#include "device_fixture.h"

namespace {

using platform::control::ReadRegistryValue;
using platform::control::RegistryValue;
using platform::control::WriteRegistryDword;
using platform::control::WriteRegistryString;
using platform::control::WriteRegistryValue;

const std::u16string KeyPath = SettingsKeyPath;

std::u16string Text(const WCHAR* field) {
    return std::u16string(field);
}

void ExpectDefaults(const SettingsRecord& r) {
    EXPECT_EQ(Text(r.RussianStrokes), u"\\Program Files\\Velopis\\trov_strokes_rus.txt");
    EXPECT_EQ(Text(r.LatinStrokes), u"\\Program Files\\Velopis\\trov_strokes_eng.txt");
    EXPECT_EQ(Text(r.NumberStrokes), u"\\Program Files\\Velopis\\trov_strokes_nums.txt");
    EXPECT_EQ(Text(r.HardCoreStrokes), u"\\Program Files\\Velopis\\trov_strokes_hard.txt");
    EXPECT_EQ(Text(r.PunctStrokes), u"\\Program Files\\Velopis\\trov_strokes_punct.txt");
    EXPECT_EQ(Text(r.MainDir), u"\\Program Files\\Velopis");
    EXPECT_EQ(r.CurrentLanguage, 0u);
    EXPECT_EQ(r.IsNeedUpdate, 0u);
    EXPECT_EQ(r.Delay, 250u);
}

using SettingsStoreTest = DeviceTest;

TEST_F(SettingsStoreTest, RecordLayoutIsNineFieldsInOrder) {
    static_assert(sizeof(SettingsRecord) == 6 * 510 + 3 * 4);
    EXPECT_EQ(offsetof(SettingsRecord, RussianStrokes), 0u);
    EXPECT_EQ(offsetof(SettingsRecord, LatinStrokes), 510u);
    EXPECT_EQ(offsetof(SettingsRecord, MainDir), 5u * 510);
    EXPECT_EQ(offsetof(SettingsRecord, CurrentLanguage), 3060u);
    EXPECT_EQ(offsetof(SettingsRecord, IsNeedUpdate), 3064u);
    EXPECT_EQ(offsetof(SettingsRecord, Delay), 3068u);
}

TEST_F(SettingsStoreTest, WithoutTheClassKeyProvisioningCreatesNothing) {
    CreateSettingsKey();
    WriteDefaultSettings();
    EXPECT_TRUE(platform::control::ListRegistryKeys(HKEY_CLASSES_ROOT, u"").empty());
    EXPECT_EQ(platform::control::OpenKeyCount(), 0);
}

TEST_F(SettingsStoreTest, MissingKeyLoadsDefaultsAndSaveWritesNothing) {
    SettingsRecord record;
    LoadSettings(record);
    ExpectDefaults(record);

    record.Delay = 400;
    SaveSettings(record);
    EXPECT_FALSE(platform::control::RegistryKeyExists(HKEY_CLASSES_ROOT, KeyPath));
    SettingsRecord again;
    LoadSettings(again);
    EXPECT_EQ(again.Delay, 250u);
    EXPECT_EQ(platform::control::OpenKeyCount(), 0);
}

TEST_F(SettingsStoreTest, ProvisioningWritesTheNineValuesInSaveOrder) {
    ProvisionSettings();
    const std::vector<std::u16string> expected = {
        u"CurrentLanguage", u"IsNeedUpdate", u"LatinStrokes", u"RussianStrokes", u"NumberStrokes",
        u"HardCoreStrokes", u"PunctStrokes", u"MainDir",      u"Delay"};
    EXPECT_EQ(platform::control::ListRegistryValues(HKEY_CLASSES_ROOT, KeyPath), expected);
    for (const char16_t* name : {u"LatinStrokes", u"MainDir"}) {
        auto value = ReadRegistryValue(HKEY_CLASSES_ROOT, KeyPath, name);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(value->data.size(), 510u);  // the whole field, zeros after the text
    }
    auto delay = ReadRegistryValue(HKEY_CLASSES_ROOT, KeyPath, u"Delay");
    ASSERT_TRUE(delay.has_value());
    EXPECT_EQ(delay->type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(platform::control::ReadRegistryDword(HKEY_CLASSES_ROOT, KeyPath, u"Delay"), 250u);
    SettingsRecord loaded;
    LoadSettings(loaded);
    ExpectDefaults(loaded);
    EXPECT_EQ(platform::control::OpenKeyCount(), 0);
}

TEST_F(SettingsStoreTest, SavedNumbersLoadBack) {
    // 250 is the default; the settings dialog's slider turns it into 248 (position 37).
    const struct {
        DWORD delay;
        DWORD needUpdate;
        DWORD language;
    } cases[] = {{250, 0, 0}, {248, 1, 0}, {100, 0, 1}, {500, 1, 7}, {0xFFFFFFFFu, 0, 0}};
    ProvisionSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        SettingsRecord record;
        LoadSettings(record);
        record.Delay = c.delay;
        record.IsNeedUpdate = c.needUpdate;
        record.CurrentLanguage = c.language;
        SaveSettings(record);
        SettingsRecord loaded;
        LoadSettings(loaded);
        EXPECT_EQ(loaded.Delay, c.delay);
        EXPECT_EQ(loaded.IsNeedUpdate, c.needUpdate);
        EXPECT_EQ(loaded.CurrentLanguage, c.language);
    }
}

TEST_F(SettingsStoreTest, ShortPathIsWrittenWholeAndLoadsBack) {
    ProvisionSettings();
    SettingsRecord record;
    LoadSettings(record);
    std::memset(record.RussianStrokes, 0, sizeof record.RussianStrokes);
    std::u16string path = u"\\twelve.char";
    ASSERT_EQ(path.size(), 12u);
    path.copy(record.RussianStrokes, path.size());
    SaveSettings(record);

    auto value = ReadRegistryValue(HKEY_CLASSES_ROOT, KeyPath, u"RussianStrokes");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->data.size(), 510u);
    SettingsRecord loaded;
    LoadSettings(loaded);
    EXPECT_EQ(Text(loaded.RussianStrokes), path);
    EXPECT_EQ(Text(loaded.LatinStrokes), u"\\Program Files\\Velopis\\trov_strokes_eng.txt");
}

TEST_F(SettingsStoreTest, UnreadableValuesKeepTheirFieldAndTheRestIsRead) {
    const struct {
        const char* name;
        std::u16string value;
        DWORD type;
        std::vector<BYTE> data;
        DWORD delay;
    } cases[] = {
        // 300 code units: 600 bytes, more than the 510-byte buffer.
        {"string too long", u"LatinStrokes", REG_SZ, std::vector<BYTE>(600, 'a'), 250},
        // A number value of two bytes fits the 4-byte buffer and lands in the low bytes of the
        // default 250 (0xFA), which were 0xFA 0x00.
        {"short number", u"Delay", REG_BINARY, {0x10, 0x00}, 0x10},
        // Eight bytes do not fit: the default stays.
        {"long number", u"Delay", REG_BINARY, std::vector<BYTE>(8, 0x01), 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::control::ClearRegistry();
        ProvisionSettings();
        WriteRegistryValue(HKEY_CLASSES_ROOT, KeyPath, c.value, RegistryValue{c.type, c.data});
        WriteRegistryDword(HKEY_CLASSES_ROOT, KeyPath, u"CurrentLanguage", 3);
        WriteRegistryString(HKEY_CLASSES_ROOT, KeyPath, u"MainDir", u"\\Elsewhere");
        SettingsRecord loaded;
        LoadSettings(loaded);
        EXPECT_EQ(Text(loaded.LatinStrokes), u"\\Program Files\\Velopis\\trov_strokes_eng.txt");
        EXPECT_EQ(loaded.Delay, c.delay);
        EXPECT_EQ(loaded.CurrentLanguage, 3u);
        EXPECT_EQ(Text(loaded.MainDir), u"\\Elsewhere");
    }
}

// A stored value shorter than its field is read straight over the field: the code units behind
// its terminator keep the default path's, and a save writes the whole field back with them.
TEST_F(SettingsStoreTest, ShortStoredPathLandsOverTheFieldAndIsSavedWhole) {
    ProvisionSettings();
    const std::u16string stored = u"\\a.txt";
    WriteRegistryString(HKEY_CLASSES_ROOT, KeyPath, u"RussianStrokes", stored);
    SettingsRecord record;
    LoadSettings(record);
    EXPECT_EQ(Text(record.RussianStrokes), stored);
    SaveSettings(record);

    const SettingsRecord defaults;
    std::vector<BYTE> expected(reinterpret_cast<const BYTE*>(defaults.RussianStrokes),
                               reinterpret_cast<const BYTE*>(defaults.RussianStrokes) + 510);
    for (size_t i = 0; i <= stored.size(); ++i) {
        const char16_t c = i < stored.size() ? stored[i] : 0;
        expected[2 * i] = BYTE(c & 0xFF);
        expected[2 * i + 1] = BYTE(c >> 8);
    }
    auto value = ReadRegistryValue(HKEY_CLASSES_ROOT, KeyPath, u"RussianStrokes");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->data, expected);
}

TEST_F(SettingsStoreTest, StringWithoutTerminatorStillEndsInsideItsField) {
    ProvisionSettings();
    // 255 code units 'x' and no terminator: exactly the buffer, but no room for the NUL.
    std::vector<BYTE> data;
    for (int i = 0; i < 255; ++i) data.insert(data.end(), {'x', 0});
    WriteRegistryValue(HKEY_CLASSES_ROOT, KeyPath, u"MainDir", RegistryValue{REG_SZ, data});
    SettingsRecord loaded;
    LoadSettings(loaded);
    EXPECT_EQ(Text(loaded.MainDir), std::u16string(254, u'x'));
    EXPECT_EQ(Text(loaded.PunctStrokes), u"\\Program Files\\Velopis\\trov_strokes_punct.txt");
}

}  // namespace
