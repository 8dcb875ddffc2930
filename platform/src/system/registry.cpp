// The registry calls over the tree in memory. A handle names its key by path rather than by
// pointer, so a key that goes (the registry cleared or reloaded) under an open handle never
// leaves it dangling: the next call through it simply finds no key.
#include "platform/registry.h"

#include <cerrno>
#include <set>

#include "platform/control/device.h"
#include "platform/control/leaks.h"
#include "platform/control/registry.h"
#include "platform/process.h"
#include "registry_tree.h"
#include "utf.h"

namespace platform::registry {
namespace {

struct Handle {
    int root;
    std::vector<std::u16string> path;
};

std::set<Handle*>& OpenHandles() {
    static std::set<Handle*> handles;
    return handles;
}

char16_t Fold(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

// The root and path a handle stands for; false for a handle that is not one.
bool Resolve(HKEY key, int& root, std::vector<std::u16string>& path) {
    root = RootIndex(key);
    path.clear();
    if (root >= 0) return true;
    auto* handle = reinterpret_cast<Handle*>(key);
    if (OpenHandles().count(handle) == 0) return false;
    root = handle->root;
    path = handle->path;
    return true;
}

HKEY NewHandle(int root, std::vector<std::u16string> path) {
    auto* handle = new Handle{root, std::move(path)};
    OpenHandles().insert(handle);
    return reinterpret_cast<HKEY>(handle);
}

LONG SaveResult() {
    if (Changed()) return ERROR_SUCCESS;
    return errno == ENOSPC ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED;
}

std::u16string NameOf(LPCWSTR name) {
    return name == nullptr ? std::u16string() : std::u16string(name, WideLength(name));
}

}  // namespace

Key* Key::FindKey(std::u16string_view wanted) {
    for (auto& k : keys) {
        if (SameName(k->name, wanted)) return k.get();
    }
    return nullptr;
}

Value* Key::FindValue(std::u16string_view wanted) {
    for (auto& v : values) {
        if (SameName(v.name, wanted)) return &v;
    }
    return nullptr;
}

Key& Key::AddKey(std::u16string_view keyName) {
    keys.push_back(std::make_unique<Key>());
    keys.back()->name = std::u16string(keyName);
    return *keys.back();
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
}

int RootIndex(HKEY key) {
    if (key == HKEY_CLASSES_ROOT) return 0;
    if (key == HKEY_CURRENT_USER) return 1;
    if (key == HKEY_LOCAL_MACHINE) return 2;
    return -1;
}

const char* RootName(int index) {
    static const char* const names[kRootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                  "HKEY_LOCAL_MACHINE"};
    return names[index];
}

int RootIndexByName(std::string_view name) {
    for (int r = 0; r < kRootCount; ++r) {
        if (name == RootName(r)) return r;
    }
    return -1;
}

bool SplitKeyPath(std::u16string_view path, std::vector<std::u16string>& parts) {
    parts.clear();
    size_t begin = 0;
    while (begin <= path.size()) {
        size_t end = path.find(u'\\', begin);
        if (end == std::u16string_view::npos) end = path.size();
        const std::u16string_view part = path.substr(begin, end - begin);
        begin = end + 1;
        if (part.empty()) continue;
        for (size_t i = 0; i < part.size(); ++i) {
            const char16_t c = part[i];
            if (c < 0x20 || c == 0x7F) return false;
            if (c >= 0xDC00 && c <= 0xDFFF) return false;
            if (c >= 0xD800 && c <= 0xDBFF) {
                if (i + 1 >= part.size() || part[i + 1] < 0xDC00 || part[i + 1] > 0xDFFF)
                    return false;
                ++i;
            }
        }
        parts.emplace_back(part);
    }
    return true;
}

Tree& Current() {
    static Tree tree;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        LoadFromDevice();
    }
    return tree;
}

Key* Walk(int root, const std::vector<std::u16string>& path, bool create, bool* created) {
    Key* key = &Current().roots[root];
    if (created != nullptr) *created = false;
    for (const auto& part : path) {
        Key* next = key->FindKey(part);
        if (next == nullptr) {
            if (!create) return nullptr;
            next = &key->AddKey(part);
            if (created != nullptr) *created = true;
        }
        key = next;
    }
    return key;
}

bool Changed() {
    return SaveToDevice();
}

void ForgetOpenKeys() {
    for (Handle* h : OpenHandles()) delete h;
    OpenHandles().clear();
}

}  // namespace platform::registry

using namespace platform::registry;

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    int root;
    std::vector<std::u16string> path, parts;
    if (!Resolve(key, root, path)) return ERROR_INVALID_HANDLE;
    if (!SplitKeyPath(NameOf(subKey), parts)) return ERROR_FILE_NOT_FOUND;
    path.insert(path.end(), parts.begin(), parts.end());
    if (Walk(root, path, false) == nullptr) return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(root, std::move(path));
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                     PHKEY result, LPDWORD disposition) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    int root;
    std::vector<std::u16string> path, parts;
    if (!Resolve(key, root, path)) return ERROR_INVALID_HANDLE;
    if (!SplitKeyPath(NameOf(subKey), parts)) return ERROR_INVALID_PARAMETER;
    if (Walk(root, path, false) == nullptr) return ERROR_FILE_NOT_FOUND;  // its key is gone
    path.insert(path.end(), parts.begin(), parts.end());
    bool created = false;
    Walk(root, path, true, &created);
    if (disposition != nullptr)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    if (created) {
        const LONG saved = SaveResult();
        if (saved != ERROR_SUCCESS) return saved;
    }
    *result = NewHandle(root, std::move(path));
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    if (RootIndex(key) >= 0) return ERROR_SUCCESS;
    auto* handle = reinterpret_cast<Handle*>(key);
    if (OpenHandles().erase(handle) == 0) return ERROR_INVALID_HANDLE;
    delete handle;
    return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD size) {
    int root;
    std::vector<std::u16string> path;
    if (!Resolve(key, root, path)) return ERROR_INVALID_HANDLE;
    if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
    Key* k = Walk(root, path, false);
    const Value* v = k != nullptr ? k->FindValue(NameOf(valueName)) : nullptr;
    if (v == nullptr) return ERROR_FILE_NOT_FOUND;
    if (type != nullptr) *type = v->type;
    const auto needed = static_cast<DWORD>(v->data.size());
    if (data == nullptr) {
        if (size != nullptr) *size = needed;
        return ERROR_SUCCESS;
    }
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::copy(v->data.begin(), v->data.end(), data);
    *size = needed;
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    int root;
    std::vector<std::u16string> path;
    if (!Resolve(key, root, path)) return ERROR_INVALID_HANDLE;
    if (data == nullptr && size != 0) return ERROR_INVALID_PARAMETER;
    Key* k = Walk(root, path, false);
    if (k == nullptr) return ERROR_FILE_NOT_FOUND;
    const std::u16string name = NameOf(valueName);
    Value* v = k->FindValue(name);
    if (v == nullptr) {
        k->values.push_back(Value{name, type, {}});
        v = &k->values.back();
    }
    v->type = type;
    v->data.assign(data, data + size);
    return SaveResult();
}

namespace platform::control {
namespace {

Key* ControlKey(HKEY root, const std::u16string& path, bool create) {
    const int r = RootIndex(root);
    std::vector<std::u16string> parts;
    if (r < 0 || !SplitKeyPath(path, parts)) return nullptr;
    return Walk(r, parts, create);
}

}  // namespace

std::optional<RegistryValue> ReadRegistryValue(HKEY root, const std::u16string& path,
                                               const std::u16string& name) {
    Key* k = ControlKey(root, path, false);
    const Value* v = k != nullptr ? k->FindValue(name) : nullptr;
    if (v == nullptr) return std::nullopt;
    return RegistryValue{v->type, v->data};
}

void WriteRegistryValue(HKEY root, const std::u16string& path, const std::u16string& name,
                        const RegistryValue& value) {
    Key* k = ControlKey(root, path, true);
    if (k == nullptr) return;
    if (Value* v = k->FindValue(name)) {
        v->type = value.type;
        v->data = value.data;
    } else {
        k->values.push_back(Value{name, value.type, value.data});
    }
    Changed();
}

void WriteRegistryString(HKEY root, const std::u16string& path, const std::u16string& name,
                         const std::u16string& text) {
    RegistryValue v{REG_SZ, {}};
    for (char16_t c : text) {
        v.data.push_back(static_cast<BYTE>(c & 0xFF));
        v.data.push_back(static_cast<BYTE>(c >> 8));
    }
    v.data.push_back(0);
    v.data.push_back(0);
    WriteRegistryValue(root, path, name, v);
}

void WriteRegistryDword(HKEY root, const std::u16string& path, const std::u16string& name,
                        DWORD value) {
    WriteRegistryValue(
        root, path, name,
        RegistryValue{REG_DWORD,
                      {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                       static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)}});
}

std::optional<std::u16string> ReadRegistryString(HKEY root, const std::u16string& path,
                                                 const std::u16string& name) {
    const auto v = ReadRegistryValue(root, path, name);
    if (!v || v->type != REG_SZ) return std::nullopt;
    std::u16string text;
    for (size_t i = 0; i + 1 < v->data.size(); i += 2) {
        const auto c = static_cast<char16_t>(v->data[i] | (v->data[i + 1] << 8));
        if (c == 0) break;
        text += c;
    }
    return text;
}

std::optional<DWORD> ReadRegistryDword(HKEY root, const std::u16string& path,
                                       const std::u16string& name) {
    const auto v = ReadRegistryValue(root, path, name);
    if (!v || v->type != REG_DWORD || v->data.size() != 4) return std::nullopt;
    return v->data[0] | (v->data[1] << 8) | (v->data[2] << 16) |
           (static_cast<DWORD>(v->data[3]) << 24);
}

std::vector<std::u16string> ListRegistryKeys(HKEY root, const std::u16string& path) {
    std::vector<std::u16string> names;
    if (Key* k = ControlKey(root, path, false)) {
        for (const auto& child : k->keys) names.push_back(child->name);
    }
    return names;
}

std::vector<std::u16string> ListRegistryValues(HKEY root, const std::u16string& path) {
    std::vector<std::u16string> names;
    if (Key* k = ControlKey(root, path, false)) {
        for (const auto& v : k->values) names.push_back(v.name);
    }
    return names;
}

bool RegistryKeyExists(HKEY root, const std::u16string& path) {
    return ControlKey(root, path, false) != nullptr;
}

void ClearRegistry() {
    Current() = Tree{};
    Changed();
}

void SaveRegistry() {
    SaveToDevice();
}

bool ReloadRegistry() {
    Current();  // a first use loads it already; loading twice is harmless
    return LoadFromDevice();
}

std::filesystem::path RegistryFilePath() {
    return DeviceRoot() / "registry.txt";
}

int OpenKeyCount() {
    return static_cast<int>(OpenHandles().size());
}

}  // namespace platform::control
