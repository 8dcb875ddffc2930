// Modules (shared libraries) and the resources they carry.
//
// A module is loaded with LoadLibraryW from a handheld path (mapped under the device root, see
// <platform/file.h>); its HINSTANCE is the address at which it is mapped, and the same value is
// what its DllMain receives. A module's exports that the loader or a host looks up by name
// (DllMain, DllGetClassObject, DllCanUnloadNow) are declared MODULE_EXPORT, so their names are
// not decorated.
//
// LoadLibraryW calls the module's DllMain with DLL_PROCESS_ATTACH on its first load only; a
// further LoadLibraryW of the same file counts a reference. FreeLibrary drops one; the last one
// calls DllMain with DLL_PROCESS_DETACH and unmaps the module. A DllMain that returns FALSE on
// attach makes LoadLibraryW fail (the module is unmapped again, without DETACH).
//
// Resources: a module carries numbered resources (RT_BITMAP: the bytes of a .bmp file, with or
// without its file header; RT_DIALOG: a dialog template in the dialogs area's format). The build
// puts them in with the CMake function in cmake/VelopisResources.cmake:
//
//     include(VelopisResources)
//     velopis_add_resources(Velopis BITMAP 102 panel.bmp BITMAP 504 wide.bmp DIALOG 103
//     settings.dlg)
//
// which compiles the files' bytes into the target together with a ModuleResources object (below)
// that registers them while the module is being loaded, keyed by the module's own address, and
// withdraws them when it is unloaded. A file produced by a build step may be given as well (the
// resources are rebuilt after it). The target must be a shared library or an executable (in a
// static library the registration could be dropped by the linker).
//
// FindResourceW(module, MAKEINTRESOURCEW(id), type) finds a resource of that module (a null
// module: the program itself); LoadResource and LockResource give its bytes, which stay valid
// while the module is loaded and must not be written. Names
// given as strings are not supported: FindResourceW returns null for them.
#pragma once

#include <cstddef>

#include "platform/wintypes.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

// Marks a module's export that is looked up by name (GetProcAddress).
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

// Resource types by number.
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_DIALOG MAKEINTRESOURCEW(5)

// A function pointer to cast to the export's own type (this type is exempt from the compilers'
// warnings about casts between function types).
typedef void (*FARPROC)();
// The entry point every module may export as MODULE_EXPORT BOOL WINAPI DllMain(...).
typedef BOOL(WINAPI* DLLMAIN_PROC)(HINSTANCE instance, DWORD reason, LPVOID reserved);

// The host (<platform/host.h>) loads the panel's module; LoadLibraryW, FreeLibrary and
// GetProcAddress, for tests that load a module as the host does, are in
// <platform/control/inspection.h>.
// The module's file name, NUL-terminated and cut to fit: the handheld path it was loaded from; for
// the program, or a module the host linked, its file mapped back to a handheld path when it lies
// under the device root, else its host path. Returns the number of characters copied without the
// NUL (size when cut, with GetLastError ERROR_INSUFFICIENT_BUFFER), 0 for an unknown module.
// The name is in UTF-8.
PLATFORM_API DWORD GetModuleFileNameA(HMODULE module, LPSTR name, DWORD size);

PLATFORM_API HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
PLATFORM_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
PLATFORM_API LPVOID LockResource(HGLOBAL data);

namespace platform {

// One resource compiled into a module (written by velopis_add_resources).
struct ResourceEntry {
    WORD type;  // 2 bitmap, 5 dialog
    WORD id;
    const BYTE* data;
    DWORD size;
};

// Registers the entries for the module that contains `entries` (found from that address), for as
// long as the object lives; the generated source holds one at namespace scope.
PLATFORM_API void RegisterModuleResources(const ResourceEntry* entries, std::size_t count);
PLATFORM_API void WithdrawModuleResources(const ResourceEntry* entries);

class ModuleResources {
  public:
    ModuleResources(const ResourceEntry* entries, std::size_t count) : entries_(entries) {
        RegisterModuleResources(entries, count);
    }
    ~ModuleResources() { WithdrawModuleResources(entries_); }
    ModuleResources(const ModuleResources&) = delete;
    ModuleResources& operator=(const ModuleResources&) = delete;

  private:
    const ResourceEntry* entries_;
};

}  // namespace platform
