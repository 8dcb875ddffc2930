#include <platform/control/device.h>
#include <platform/control/leaks.h>
#include <platform/control/registry.h>
#include <platform/registry.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "device_fixture.h"

namespace {

using namespace platform::control;

const char16_t kInformation[] = u"CLSID\\{4DFF1B75-D7BF-4e00-8D94-86018DC5D8D4}\\Information";

class RegistryTest : public DeviceTest {
  protected:
    HKEY Create(HKEY root, const char16_t* path) {
        HKEY key = nullptr;
        EXPECT_EQ(
            RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        return key;
    }
    static std::vector<BYTE> Bytes(const std::u16string& s, size_t size) {
        std::vector<BYTE> b(size, 0);
        std::memcpy(b.data(), s.data(), std::min(size, s.size() * 2));
        return b;
    }
};

TEST_F(RegistryTest, QueryFollowsTheBufferSizeRule) {
    HKEY key = Create(HKEY_CLASSES_ROOT, kInformation);
    const DWORD delay = 250;
    ASSERT_EQ(RegSetValueExW(key, u"Delay", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&delay), 4),
              ERROR_SUCCESS);
    const std::vector<BYTE> path = Bytes(u"\\Program Files\\Velopis", 510);
    ASSERT_EQ(RegSetValueExW(key, u"MainDir", 0, REG_SZ, path.data(), 510), ERROR_SUCCESS);

    struct Case {
        const char16_t* name;
        bool withData;
        DWORD bufferSize;
        LONG result;
        DWORD sizeAfter;
        bool copied;
    };
    const Case cases[] = {
        {u"Delay", true, 4, ERROR_SUCCESS, 4, true},
        {u"Delay", true, 8, ERROR_SUCCESS, 4, true},
        {u"Delay", true, 3, ERROR_MORE_DATA, 4, false},
        {u"Delay", false, 0, ERROR_SUCCESS, 4, false},
        {u"MainDir", true, 510, ERROR_SUCCESS, 510, true},
        {u"MainDir", true, 509, ERROR_MORE_DATA, 510, false},
        {u"MainDir", true, 4, ERROR_MORE_DATA, 510, false},
        {u"maindir", true, 600, ERROR_SUCCESS, 510, true},
        {u"Missing", true, 600, ERROR_FILE_NOT_FOUND, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)) +
                     " buffer " + std::to_string(c.bufferSize));
        std::vector<BYTE> buffer(600, 0xAB);
        DWORD size = c.bufferSize;
        DWORD type = 99;
        EXPECT_EQ(RegQueryValueExW(key, c.name, nullptr, &type,
                                   c.withData ? buffer.data() : nullptr, &size),
                  c.result);
        EXPECT_EQ(size, c.sizeAfter);
        if (c.copied) {
            const std::vector<BYTE>& expected =
                std::u16string(c.name) == u"Delay" ? std::vector<BYTE>{250, 0, 0, 0} : path;
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin()));
            EXPECT_EQ(buffer[expected.size()], 0xAB);  // nothing past the value
        } else {
            EXPECT_EQ(buffer[0], 0xAB);  // a value that does not fit is not copied at all
        }
        if (c.result == ERROR_SUCCESS || c.result == ERROR_MORE_DATA) {
            EXPECT_EQ(type, std::u16string(c.name) == u"Delay" ? DWORD(REG_DWORD) : DWORD(REG_SZ));
        }
    }
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(OpenKeyCount(), 0);
}

TEST_F(RegistryTest, KeysOpenAndCreate) {
    HKEY missing = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_READ, &missing),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);

    DWORD disposition = 0;
    HKEY clsid = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &clsid, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
    HKEY again = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"clsid", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &again, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
    RegCloseKey(again);

    // Relative to an open key, several levels at once.
    HKEY server = nullptr;
    ASSERT_EQ(RegCreateKeyExW(clsid, u"{4DFF1B75-D7BF-4e00-8D94-86018DC5D8D4}\\InProcServer32", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &server, nullptr),
              ERROR_SUCCESS);
    const std::u16string dll = u"\\Program Files\\Velopis\\Velopis.dll";
    ASSERT_EQ(RegSetValueExW(server, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(dll.c_str()),
                             DWORD((dll.size() + 1) * 2)),
              ERROR_SUCCESS);
    EXPECT_EQ(
        ReadRegistryString(HKEY_CLASSES_ROOT,
                           u"CLSID\\{4DFF1B75-D7BF-4E00-8D94-86018DC5D8D4}\\InProcServer32", u""),
        dll);
    EXPECT_EQ(ListRegistryKeys(HKEY_CLASSES_ROOT, u"CLSID"),
              std::vector<std::u16string>{u"{4DFF1B75-D7BF-4e00-8D94-86018DC5D8D4}"});

    // A handle whose key is gone fails but stays closable.
    ClearRegistry();
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(server, nullptr, nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegSetValueExW(server, u"x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&size), 4),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(OpenKeyCount(), 2);
    EXPECT_EQ(RegCloseKey(server), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(clsid), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(clsid), ERROR_INVALID_HANDLE);
    EXPECT_EQ(OpenKeyCount(), 0);
}

TEST_F(RegistryTest, ValuesAreReplacedWhateverTheCaseOfTheirName) {
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Test");
    const DWORD one = 1, two = 2;
    RegSetValueExW(key, u"Flag", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
    RegSetValueExW(key, u"FLAG", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&two), 2);
    const auto v = ReadRegistryValue(HKEY_CURRENT_USER, u"Software\\Test", u"flag");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->type, DWORD(REG_BINARY));
    EXPECT_EQ(v->data, (std::vector<BYTE>{2, 0}));
    EXPECT_EQ(ListRegistryValues(HKEY_CURRENT_USER, u"Software\\Test").size(), 1u);
    RegCloseKey(key);
}

// Every kind of value written survives a reset onto the same root, byte for byte.
TEST_F(RegistryTest, ValuesSurviveAReset) {
    const std::vector<std::pair<std::u16string, RegistryValue>> values = {
        {u"", {REG_SZ, Bytes(u"Velopis", 16)}},
        {u"Delay", {REG_DWORD, {0xFA, 0, 0, 0}}},
        {u"MainDir", {REG_SZ, Bytes(u"\\Program Files\\Velopis", 510)}},
        {u"Junk after text", {REG_SZ, Bytes(std::u16string(u"ab\0cd", 5), 12)}},
        {u"Quote \" and \\ and \n", {REG_SZ, Bytes(u"Юникод \"x\"\t\U0001F600", 30)}},
        {u"Empty", {REG_SZ, {}}},
        {u"Odd", {REG_SZ, {0x41, 0, 0x42}}},
        {u"Blob", {REG_BINARY, {0, 1, 0xFE, 0xFF}}},
        {u"Short dword", {REG_DWORD, {1, 2}}},
        {u"Other type", {7, {9}}},
    };
    for (const auto& [name, value] : values) {
        WriteRegistryValue(HKEY_LOCAL_MACHINE, u"Software\\Velopis", name, value);
    }
    WriteRegistryValue(HKEY_CLASSES_ROOT, u"", u"At the root", {REG_DWORD, {1, 0, 0, 0}});
    HKEY empty = Create(HKEY_CURRENT_USER, u"Empty\\Key");
    RegCloseKey(empty);

    ResetDevice(root_);
    for (const auto& [name, value] : values) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        const auto read = ReadRegistryValue(HKEY_LOCAL_MACHINE, u"Software\\Velopis", name);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->type, value.type);
        EXPECT_EQ(read->data, value.data);
    }
    EXPECT_EQ(ReadRegistryDword(HKEY_CLASSES_ROOT, u"", u"At the root"), 1u);
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, u"Empty\\Key"));
    // The file is text a person can read.
    const std::string text = ReadHostFile("registry.txt");
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Velopis]"), std::string::npos);
    EXPECT_NE(text.find("\"Delay\"=dword:000000fa"), std::string::npos);
    EXPECT_NE(text.find("\"MainDir\"=sz(510):\"\\\\Program Files\\\\Velopis\""), std::string::npos);
    EXPECT_NE(text.find("@=sz:\"Velopis\""), std::string::npos);
}

TEST_F(RegistryTest, ValuesSurviveARestartOfTheProgram) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CLASSES_ROOT, kInformation, 0, nullptr, 0, 0, nullptr, &key, nullptr);
        const DWORD delay = 248;
        const LONG r =
            RegSetValueExW(key, u"Delay", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&delay), 4);
        _exit(r == ERROR_SUCCESS ? 0 : 1);  // no orderly shutdown: each change is stored already
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(status, 0);
    ResetDevice(root_);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, kInformation, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD delay = 0, size = 4;
    EXPECT_EQ(
        RegQueryValueExW(key, u"Delay", nullptr, nullptr, reinterpret_cast<BYTE*>(&delay), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(delay, 248u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, ADamagedFileLoadsWhatItCanAndIsKeptAside) {
    struct Case {
        std::string name;
        std::string file;
        std::vector<std::u16string> present;  // values of HKEY_CURRENT_USER\K that load
    };
    const Case cases[] = {
        {"garbage line",
         "[HKEY_CURRENT_USER\\K]\n\"a\"=dword:1\nnot a line\n\"b\"=dword:2\n",
         {u"a", u"b"}},
        {"bad number", "[HKEY_CURRENT_USER\\K]\n\"a\"=dword:xyz\n\"b\"=dword:2\n", {u"b"}},
        {"number too large",
         "[HKEY_CURRENT_USER\\K]\n\"a\"=dword:123456789\n\"b\"=sz:\"x\"\n",
         {u"b"}},
        {"unknown root",
         "[HKEY_NOWHERE\\K]\n\"a\"=dword:1\n[HKEY_CURRENT_USER\\K]\n\"b\"=hex:01\n",
         {u"b"}},
        {"value before any key", "\"a\"=dword:1\n[HKEY_CURRENT_USER\\K]\n\"b\"=dword:2\n", {u"b"}},
        {"unterminated string", "[HKEY_CURRENT_USER\\K]\n\"a\"=sz:\"abc\n\"b\"=dword:2\n", {u"b"}},
        {"bad escape", "[HKEY_CURRENT_USER\\K]\n\"a\"=sz:\"\\q\"\n\"b\"=dword:2\n", {u"b"}},
        {"size below text", "[HKEY_CURRENT_USER\\K]\n\"a\"=sz(2):\"abc\"\n\"b\"=dword:2\n", {u"b"}},
        {"huge size",
         "[HKEY_CURRENT_USER\\K]\n\"a\"=sz(99999999999):\"\"\n\"b\"=dword:2\n",
         {u"b"}},
        {"cut off", "[HKEY_CURRENT_USER\\K]\n\"b\"=dword:2\n\"a\"=hex:01,0", {u"b"}},
        {"unclosed key",
         "[HKEY_CURRENT_USER\\K\n\"a\"=dword:1\n[HKEY_CURRENT_USER\\K]\n\"b\"=dword:2\n",
         {u"b"}},
        {"binary noise",
         std::string("\0\xff\xfe[\n\x01\x02\n", 8) + "[HKEY_CURRENT_USER\\K]\n\"b\"=dword:2\n",
         {u"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(root_ / "registry.txt.damaged");
        WriteHostFile("registry.txt", c.file);
        ResetDevice(root_);
        EXPECT_EQ(ListRegistryValues(HKEY_CURRENT_USER, u"K"), c.present);
        EXPECT_EQ(ReadHostFile("registry.txt.damaged"), c.file);
        // The file written again is whole: it loads without damage.
        EXPECT_TRUE(ReloadRegistry());
        EXPECT_EQ(ListRegistryValues(HKEY_CURRENT_USER, u"K"), c.present);
    }
}

TEST_F(RegistryTest, ACleanFileIsNotSetAside) {
    WriteHostFile("registry.txt",
                  "; comment\n\n[HKEY_CURRENT_USER\\K]\r\n  \"a\"=dword:0000002a  \n@=sz:\"\"\n");
    ResetDevice(root_);
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, u"K", u"a"), 42u);
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, u"K", u""), std::u16string());
    EXPECT_FALSE(std::filesystem::exists(root_ / "registry.txt.damaged"));
}

TEST_F(RegistryTest, BadArgumentsAreRefused) {
    HKEY key = Create(HKEY_CURRENT_USER, u"K");
    DWORD size = 4;
    BYTE data[4];
    EXPECT_EQ(RegQueryValueExW(reinterpret_cast<HKEY>(0x1234), u"a", nullptr, nullptr, data, &size),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExW(key, u"a", nullptr, nullptr, data, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExW(key, u"a", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    HKEY bad = nullptr;
    EXPECT_EQ(RegCreateKeyExW(key, u"line\nbreak", 0, nullptr, 0, 0, nullptr, &bad, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExW(key, u"x", 0, 0, nullptr), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

}  // namespace
