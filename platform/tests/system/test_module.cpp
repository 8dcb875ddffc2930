// A module for the loader's tests: DllMain reports each call through the debug output, and
// refuses the attach when HKEY_CURRENT_USER\Test "RefuseAttach" is 1.
#include <platform/module.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <string>

MODULE_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // The instance handle must be the one the resources are found by.
    const bool resources = FindResourceW(instance, MAKEINTRESOURCEW(102), RT_BITMAP) != nullptr;
    std::u16string text = reason == DLL_PROCESS_ATTACH   ? u"attach"
                          : reason == DLL_PROCESS_DETACH ? u"detach"
                                                         : u"other";
    OutputDebugStringW((text + (resources ? u" with resources" : u" without resources")).c_str());
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    HKEY key = nullptr;
    DWORD refuse = 0, size = sizeof refuse;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Test", 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryValueExW(key, u"RefuseAttach", nullptr, nullptr, reinterpret_cast<BYTE*>(&refuse),
                         &size);
        RegCloseKey(key);
    }
    return refuse == 1 ? FALSE : TRUE;
}

MODULE_EXPORT int TestModuleAnswer() {
    return 42;
}
