// Resources compiled into modules: each module's generated ModuleResources object registers its
// table while the module is loaded; FindResourceW looks in the table of the module's base.
#include <algorithm>
#include <map>
#include <vector>

#include "modules.h"
#include "platform/module.h"
#include "platform/process.h"
#include "system_calls.h"

#ifndef ERROR_RESOURCE_TYPE_NOT_FOUND
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#endif
#ifndef ERROR_RESOURCE_NAME_NOT_FOUND
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#endif

namespace platform {
namespace {

struct Table {
    const ResourceEntry* entries;
    std::size_t count;
};

std::map<uintptr_t, std::vector<Table>>& Tables() {
    static std::map<uintptr_t, std::vector<Table>> tables;
    return tables;
}

}  // namespace

void RegisterModuleResources(const ResourceEntry* entries, std::size_t count) {
    const uintptr_t base = ModuleBaseOf(entries);
    if (entries == nullptr || base == 0) return;
    Tables()[base].push_back({entries, count});
}

void WithdrawModuleResources(const ResourceEntry* entries) {
    auto& tables = Tables();
    const auto it = tables.find(ModuleBaseOf(entries));
    if (it == tables.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Table& t) { return t.entries == entries; }),
               list.end());
    if (list.empty()) tables.erase(it);
}

}  // namespace platform

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    if (!IS_INTRESOURCE(name) || !IS_INTRESOURCE(type)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const uintptr_t base =
        module == nullptr ? platform::ProgramBase() : reinterpret_cast<uintptr_t>(module);
    const auto id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    const auto kind = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(type));
    const auto it = platform::Tables().find(base);
    if (it == platform::Tables().end()) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    for (const auto& table : it->second) {
        for (std::size_t i = 0; i < table.count; ++i) {
            const platform::ResourceEntry& e = table.entries[i];
            if (e.type == kind && e.id == id) {
                return reinterpret_cast<HRSRC>(const_cast<platform::ResourceEntry*>(&e));
            }
        }
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    if (resource == nullptr) return nullptr;
    const auto* e = reinterpret_cast<const platform::ResourceEntry*>(resource);
    return reinterpret_cast<HGLOBAL>(const_cast<BYTE*>(e->data));
}

// The data of a loaded resource is the handle itself: the bytes live in the module.
LPVOID LockResource(HGLOBAL data) {
    return reinterpret_cast<LPVOID>(data);
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    if (resource == nullptr) return 0;
    return reinterpret_cast<const platform::ResourceEntry*>(resource)->size;
}
