// The registry: keys under three roots, with REG_SZ, REG_DWORD and REG_BINARY values.
//
// Key and value names compare without regard to case (ASCII letters); the empty name, or a null
// one, is the key's default value. Subkey paths use backslashes. Every change is saved at once to
// a text file in the device root (see <platform/control/registry.h>), replaced atomically, so the
// registry survives a restart of the program; a damaged file loads what can be read.
//
// A handle returned by RegOpenKeyExW or RegCreateKeyExW is the caller's until RegCloseKey. A key
// deleted while a handle refers to it leaves the handle valid but every call through it fails
// with ERROR_FILE_NOT_FOUND (until the key is created again). Access rights are accepted and
// recorded but not enforced: every handle can read and write.
//
// RegQueryValueExW follows the platform's buffer-size rule: with a null data pointer it stores
// the value's size in *size and returns ERROR_SUCCESS; a value larger than *size is not copied,
// *size gets the needed size and the result is ERROR_MORE_DATA; otherwise the value is copied,
// *size gets its size. A REG_SZ value is stored and returned exactly as it was given (its bytes,
// terminator and anything after it included).
#pragma once

#include "platform/wintypes.h"

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002u)

#define REG_NONE 0
#define REG_SZ 1
#define REG_BINARY 3
#define REG_DWORD 4

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_NON_VOLATILE 0
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

typedef HKEY* PHKEY;
typedef DWORD REGSAM;
struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Opens an existing key; subKey null or empty opens key itself again. ERROR_FILE_NOT_FOUND when
// it does not exist.
PLATFORM_API LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access,
                                PHKEY result);
// Opens the key, creating it and any missing keys above it; *disposition (when given) tells which.
PLATFORM_API LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass,
                                  DWORD options, REGSAM access, LPSECURITY_ATTRIBUTES security,
                                  PHKEY result, LPDWORD disposition);
PLATFORM_API LONG RegCloseKey(HKEY key);
// type, data and size may each be null (size null with data given is ERROR_INVALID_PARAMETER).
PLATFORM_API LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type,
                                   LPBYTE data, LPDWORD size);
PLATFORM_API LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type,
                                 const BYTE* data, DWORD size);
