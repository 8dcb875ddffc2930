#include "settings/registration.h"

#include <platform/process.h>
#include <platform/registry.h>

#include "settings/charsets.h"

namespace {

DWORD StringBytes(LPCWSTR text) {
    DWORD n = 0;
    while (text[n]) ++n;
    return 2 * (n + 1);
}

LONG SetDefaultString(HKEY key, LPCWSTR text) {
    return RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          StringBytes(text));
}

// Creates or opens subkey `name` of `parent`, sets its default value and closes it.
bool WriteSubkey(HKEY parent, LPCWSTR name, LPCWSTR text) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(parent, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition) !=
        ERROR_SUCCESS)
        return false;
    const bool written = SetDefaultString(key, text) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

}  // namespace

HRESULT RegisterServer(LPCWSTR clsidText) {
    HKEY clsidRoot = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_ALL_ACCESS, &clsidRoot) !=
        ERROR_SUCCESS) {
        OutputDebugStringW(u"Failed to create the CLSID key");
        return E_FAIL;
    }
    HKEY classKey = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(clsidRoot, clsidText, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &classKey,
                        &disposition) != ERROR_SUCCESS) {
        RegCloseKey(clsidRoot);
        return E_FAIL;
    }
    const bool ok =
        SetDefaultString(classKey, u"Velopis") == ERROR_SUCCESS &&
        WriteSubkey(classKey, u"InProcServer32", ModulePath) &&
        WriteSubkey(classKey, u"IsSIPInputMethod", u"1") &&
        WriteSubkey(classKey, u"DefaultIcon", u"\\Program Files\\Velopis\\Velopis.dll,0");
    RegCloseKey(classKey);
    RegCloseKey(clsidRoot);
    return ok ? S_OK : E_FAIL;
}
