// Control of the registry, for tests and the device program only.
//
// The registry is kept in "registry.txt" in the device root, a text file a person can read and
// edit:
//     [HKEY_CLASSES_ROOT\CLSID\{4DFF1B75-D7BF-4E00-8D94-86018DC5D8D4}]
//     @=sz:"Velopis"
//     "Delay"=dword:000000fa
//     "Data"=hex:01,02,ff
//     "MainDir"=sz(510):"\\Program Files\\Velopis"
// A key is a line in brackets with its full path; each value follows on its own line: its name in
// quotes (@ for the default value), then its type and data. A string is written in UTF-8 between
// quotes with \\ \" \0 \n \r \t and \uXXXX escapes; "sz(n)" says that the value is n bytes long
// and the bytes after the text are zero. Values of other types, and strings of an odd length,
// are written as "hex(type):" bytes. Lines starting with ';' are comments.
//
// A file that cannot be read whole (a line that is not one of these) loads every line that can,
// is moved aside to "registry.txt.damaged" and written again cleanly.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform::control {

struct RegistryValue {
    DWORD type = 0;
    std::vector<BYTE> data;
};

// root is HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER; path is below it.
PLATFORM_API std::optional<RegistryValue> ReadRegistryValue(HKEY root, const std::u16string& path,
                                                            const std::u16string& name);
// Creates the key when needed.
PLATFORM_API void WriteRegistryValue(HKEY root, const std::u16string& path,
                                     const std::u16string& name, const RegistryValue& value);
// A REG_SZ value written with its terminator, and a REG_DWORD value.
PLATFORM_API void WriteRegistryString(HKEY root, const std::u16string& path,
                                      const std::u16string& name, const std::u16string& text);
PLATFORM_API void WriteRegistryDword(HKEY root, const std::u16string& path,
                                     const std::u16string& name, DWORD value);
// The text of a REG_SZ value up to its first NUL; nothing when missing or of another type.
PLATFORM_API std::optional<std::u16string> ReadRegistryString(HKEY root, const std::u16string& path,
                                                              const std::u16string& name);
PLATFORM_API std::optional<DWORD> ReadRegistryDword(HKEY root, const std::u16string& path,
                                                    const std::u16string& name);
// The names of a key's subkeys and of its values, in the order they were created; empty when the
// key does not exist.
PLATFORM_API std::vector<std::u16string> ListRegistryKeys(HKEY root, const std::u16string& path);
PLATFORM_API std::vector<std::u16string> ListRegistryValues(HKEY root, const std::u16string& path);
PLATFORM_API bool RegistryKeyExists(HKEY root, const std::u16string& path);
// Empties the registry (and its file).
PLATFORM_API void ClearRegistry();
// Writes the file now (every change already does), and reads it again, dropping the content in
// memory; true when the file was read without damage (a missing file is not damage).
PLATFORM_API void SaveRegistry();
PLATFORM_API bool ReloadRegistry();
PLATFORM_API std::filesystem::path RegistryFilePath();

}  // namespace platform::control
