// The desktop registry: a tree of its own in the handheld registry's shape and file format,
// saved in the desktop root. Only what the desktop programs read is offered as platform calls;
// tests and installers fill it through the control interface.
#include <platform/control/desktop.h>
#include <platform/desktop.h>

#include <fstream>
#include <mutex>
#include <sstream>

#include "../system/atomic_file.h"
#include "../system/registry_tree.h"
#include "../system/utf.h"

namespace fs = std::filesystem;
using platform::registry::Key;
using platform::registry::Tree;

namespace platform::desktop {
namespace {

struct DesktopState {
    std::mutex lock;
    bool rootChosen = false;
    fs::path root;
    bool loaded = false;
    Tree tree;
    // Handles: a key named by root and path, so a later change of the tree leaves none dangling.
    std::vector<std::pair<int, std::vector<std::u16string>>> handles;
};

DesktopState& State() {
    static DesktopState state;
    return state;
}

fs::path RootLocked(DesktopState& s) {
    if (!s.rootChosen) {
        s.rootChosen = true;
        const char* env = std::getenv("VELOPIS_DESKTOP_ROOT");
        s.root = env != nullptr && *env != '\0' ? fs::path(env)
                                                : fs::temp_directory_path() / "velopis-desktop";
    }
    return s.root;
}

Tree& TreeLocked(DesktopState& s) {
    if (!s.loaded) {
        s.loaded = true;
        s.tree = Tree{};
        std::ifstream in(RootLocked(s) / "registry.txt", std::ios::binary);
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            platform::registry::Parse(text.str(), s.tree);
        }
    }
    return s.tree;
}

void SaveLocked(DesktopState& s) {
    std::error_code error;
    fs::create_directories(RootLocked(s), error);
    platform::ReplaceFileContent(RootLocked(s), RootLocked(s) / "registry.txt",
                                 platform::registry::Serialize(s.tree));
}

Key* WalkLocked(DesktopState& s, int root, const std::vector<std::u16string>& path, bool create) {
    Key* key = &TreeLocked(s).roots[root];
    for (const auto& part : path) {
        Key* next = key->FindKey(part);
        if (next == nullptr) {
            if (!create) return nullptr;
            next = &key->AddKey(part);
        }
        key = next;
    }
    return key;
}

// The root and path of a predefined root or of a handle opened here; false for anything else.
bool Resolve(DesktopState& s, HKEY key, int& root, std::vector<std::u16string>& path) {
    root = platform::registry::RootIndex(key);
    path.clear();
    if (root >= 0) return true;
    const auto index = reinterpret_cast<uintptr_t>(key);
    if (index < 0x100 || (index - 0x100) >= s.handles.size()) return false;
    root = s.handles[index - 0x100].first;
    path = s.handles[index - 0x100].second;
    return true;
}

bool SplitPath(const std::u16string& text, std::vector<std::u16string>& parts) {
    return platform::registry::SplitKeyPath(text, parts);
}

std::u16string Widen(LPCSTR text) {
    return text == nullptr ? std::u16string() : platform::FromUtf8(text);
}

}  // namespace
}  // namespace platform::desktop

using namespace platform::desktop;

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    DesktopState& s = State();
    std::lock_guard guard(s.lock);
    int root;
    std::vector<std::u16string> path, parts;
    if (!Resolve(s, key, root, path)) return ERROR_INVALID_HANDLE;
    if (!SplitPath(Widen(subKey), parts)) return ERROR_FILE_NOT_FOUND;
    path.insert(path.end(), parts.begin(), parts.end());
    if (WalkLocked(s, root, path, false) == nullptr) return ERROR_FILE_NOT_FOUND;
    s.handles.emplace_back(root, std::move(path));
    *result = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x100 + s.handles.size() - 1));
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD size) {
    if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
    DesktopState& s = State();
    std::lock_guard guard(s.lock);
    int root;
    std::vector<std::u16string> path;
    if (!Resolve(s, key, root, path)) return ERROR_INVALID_HANDLE;
    Key* found = WalkLocked(s, root, path, false);
    if (found == nullptr) return ERROR_FILE_NOT_FOUND;
    const platform::registry::Value* value = found->FindValue(Widen(valueName));
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;

    // A string goes out in the desktop's 8-bit text; other types as they are stored.
    std::string bytes(value->data.begin(), value->data.end());
    if (value->type == REG_SZ) {
        std::u16string text(value->data.size() / 2, u'\0');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = char16_t(value->data[2 * i] | (value->data[2 * i + 1] << 8));
        bytes = platform::ToUtf8(text);
        if (bytes.empty() || bytes.back() != '\0') bytes.push_back('\0');
    }
    if (type != nullptr) *type = value->type;
    if (size == nullptr) return ERROR_SUCCESS;
    const DWORD needed = static_cast<DWORD>(bytes.size());
    if (data != nullptr) {
        if (needed > *size) {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        std::copy(bytes.begin(), bytes.end(), data);
    }
    *size = needed;
    return ERROR_SUCCESS;
}

namespace platform::control {

fs::path DesktopRoot() {
    DesktopState& s = State();
    std::lock_guard guard(s.lock);
    return RootLocked(s);
}

void SetDesktopRoot(const fs::path& root) {
    DesktopState& s = State();
    std::lock_guard guard(s.lock);
    s.rootChosen = true;
    s.root = root;
    s.loaded = false;
    s.handles.clear();
}

void WriteDesktopRegistryValue(HKEY root, const std::u16string& path, const std::u16string& name,
                               const RegistryValue& value) {
    const int index = platform::registry::RootIndex(root);
    std::vector<std::u16string> parts;
    if (index < 0 || !SplitPath(path, parts)) return;
    DesktopState& s = State();
    std::lock_guard guard(s.lock);
    Key* key = WalkLocked(s, index, parts, true);
    platform::registry::Value* existing = key->FindValue(name);
    if (existing == nullptr) {
        key->values.push_back({name, value.type, value.data});
    } else {
        existing->type = value.type;
        existing->data = value.data;
    }
    SaveLocked(s);
}

void WriteDesktopRegistryString(HKEY root, const std::u16string& path, const std::u16string& name,
                                const std::u16string& text) {
    RegistryValue value{REG_SZ, {}};
    for (char16_t c : text) {
        value.data.push_back(BYTE(c & 0xFF));
        value.data.push_back(BYTE(c >> 8));
    }
    value.data.push_back(0);
    value.data.push_back(0);
    WriteDesktopRegistryValue(root, path, name, value);
}

std::optional<RegistryValue> ReadDesktopRegistryValue(HKEY root, const std::u16string& path,
                                                      const std::u16string& name) {
    const int index = platform::registry::RootIndex(root);
    std::vector<std::u16string> parts;
    if (index < 0 || !SplitPath(path, parts)) return std::nullopt;
    DesktopState& s = State();
    std::lock_guard guard(s.lock);
    Key* key = WalkLocked(s, index, parts, false);
    if (key == nullptr) return std::nullopt;
    const platform::registry::Value* value = key->FindValue(name);
    if (value == nullptr) return std::nullopt;
    return RegistryValue{value->type, value->data};
}

}  // namespace platform::control
