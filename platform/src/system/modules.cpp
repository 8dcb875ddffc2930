// LoadLibraryW and friends over dlopen. A module's HINSTANCE is its mapping address, the value a
// module's resources are keyed by, so resources and the instance handle agree without any help
// from the module.
#include "modules.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "device_paths.h"
#include <platform/control/inspection.h>
#include "platform/control/device.h"
#include "platform/module.h"
#include "platform/process.h"
#include "system_calls.h"
#include "utf.h"

namespace platform {
namespace {

struct Module {
    void* handle;
    uintptr_t base;
    std::u16string handheld_path;
    int references;
};

std::vector<std::unique_ptr<Module>>& Loaded() {
    static std::vector<std::unique_ptr<Module>> modules;
    return modules;
}

Module* Find(HMODULE instance) {
    for (auto& m : Loaded()) {
        if (m->base == reinterpret_cast<uintptr_t>(instance)) return m.get();
    }
    return nullptr;
}

uintptr_t BaseOfHandle(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return 0;
    // The dynamic section lies inside the object, so the object it belongs to is the module.
    return ModuleBaseOf(map->l_ld);
}

DLLMAIN_PROC EntryPoint(const Module& m) {
    void* symbol = dlsym(m.handle, "DllMain");
    // dlsym also searches the module's dependencies; only the module's own entry counts.
    if (symbol == nullptr || ModuleBaseOf(symbol) != m.base) return nullptr;
    return reinterpret_cast<DLLMAIN_PROC>(symbol);
}

// The name GetModuleFileNameA reports for a module or the program.
std::u16string FileNameOf(HMODULE module) {
    if (module == nullptr) module = reinterpret_cast<HMODULE>(ProgramBase());
    if (const Module* m = Find(module)) return m->handheld_path;
    std::filesystem::path host;
    Dl_info info{};
    if (reinterpret_cast<uintptr_t>(module) == ProgramBase()) {
        std::error_code ec;
        host = std::filesystem::read_symlink("/proc/self/exe", ec);
    } else if (dladdr(reinterpret_cast<void*>(module), &info) != 0 && info.dli_fname != nullptr &&
               ModuleBaseOf(reinterpret_cast<void*>(module)) ==
                   reinterpret_cast<uintptr_t>(module)) {
        host = info.dli_fname;
    }
    if (host.empty()) return {};
    if (auto handheld = control::HandheldPath(host)) return *handheld;
    return FromUtf8(host.string());
}

template <typename Char>
DWORD CopyName(const std::basic_string<Char>& name, Char* out, DWORD size) {
    if (name.empty() || out == nullptr || size == 0) {
        if (name.empty()) SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (name.size() >= size) {
        std::copy_n(name.begin(), size - 1, out);
        out[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::copy(name.begin(), name.end(), out);
    out[name.size()] = 0;
    return static_cast<DWORD>(name.size());
}

}  // namespace

uintptr_t ModuleBaseOf(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0) return 0;
    return reinterpret_cast<uintptr_t>(info.dli_fbase);
}

uintptr_t ProgramBase() {
    static const uintptr_t base = [] {
        void* self = dlopen(nullptr, RTLD_NOW);
        const uintptr_t b = self != nullptr ? BaseOfHandle(self) : 0;
        if (self != nullptr) dlclose(self);
        return b;
    }();
    return base;
}

void UnloadAllModules(bool unmap) {
    auto& modules = Loaded();
    while (!modules.empty()) {
        std::unique_ptr<Module> m = std::move(modules.back());
        modules.pop_back();
        if (DLLMAIN_PROC entry = EntryPoint(*m)) {
            entry(reinterpret_cast<HINSTANCE>(m->base), DLL_PROCESS_DETACH, nullptr);
        }
        if (unmap) dlclose(m->handle);
    }
}

}  // namespace platform

using namespace platform;

HMODULE LoadLibraryW(LPCWSTR path) {
    const auto file = MapHandheldPath(path);
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* handle = dlopen(file->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    for (auto& m : Loaded()) {
        if (m->handle == handle) {
            dlclose(handle);  // the module keeps the one mapping reference it took first
            ++m->references;
            return reinterpret_cast<HMODULE>(m->base);
        }
    }
    auto module = std::make_unique<Module>(
        Module{handle, BaseOfHandle(handle), std::u16string(path, WideLength(path)), 1});
    if (module->base == 0) {
        dlclose(handle);
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const auto instance = reinterpret_cast<HINSTANCE>(module->base);
    Module& m = *module;
    Loaded().push_back(std::move(module));
    if (DLLMAIN_PROC entry = EntryPoint(m)) {
        if (!entry(instance, DLL_PROCESS_ATTACH, nullptr)) {
            auto& modules = Loaded();
            modules.erase(std::find_if(modules.begin(), modules.end(),
                                       [&](const auto& p) { return p.get() == &m; }));
            dlclose(handle);
            SetLastError(ERROR_DLL_INIT_FAILED);
            return nullptr;
        }
    }
    return instance;
}

BOOL FreeLibrary(HMODULE module) {
    Module* m = Find(module);
    if (m == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (--m->references > 0) return TRUE;
    if (DLLMAIN_PROC entry = EntryPoint(*m)) entry(module, DLL_PROCESS_DETACH, nullptr);
    void* handle = m->handle;
    auto& modules = Loaded();
    modules.erase(
        std::find_if(modules.begin(), modules.end(), [&](const auto& p) { return p.get() == m; }));
    dlclose(handle);
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    if (name == nullptr || IS_INTRESOURCE(name)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = nullptr;
    if (const Module* m = Find(module)) {
        symbol = dlsym(m->handle, name);
    } else if (module == nullptr || reinterpret_cast<uintptr_t>(module) == ProgramBase()) {
        void* self = dlopen(nullptr, RTLD_NOW);
        symbol = self != nullptr ? dlsym(self, name) : nullptr;
        if (self != nullptr) dlclose(self);
    } else {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (symbol == nullptr) SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(symbol);
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR name, DWORD size) {
    return CopyName(ToUtf8(FileNameOf(module)), name, size);
}
