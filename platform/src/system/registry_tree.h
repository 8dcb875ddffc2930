// Inside the layer: the registry's content in memory, shared by the platform calls
// (registry.cpp), its text file (registry_file.cpp) and the control interface.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

namespace platform::registry {

struct Value {
    std::u16string name;  // empty: the default value
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct Key {
    std::u16string name;
    std::vector<std::unique_ptr<Key>> keys;  // in creation order
    std::vector<Value> values;               // in creation order

    Key* FindKey(std::u16string_view name);
    Value* FindValue(std::u16string_view name);
    Key& AddKey(std::u16string_view name);
};

inline constexpr int kRootCount = 3;

struct Tree {
    Key roots[kRootCount];  // HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE
};

// Names compare without regard to the case of ASCII letters.
bool SameName(std::u16string_view a, std::u16string_view b);
// The index of a predefined root handle, or -1.
int RootIndex(HKEY key);
const char* RootName(int index);
int RootIndexByName(std::string_view name);

// Splits a subkey path at backslashes (empty parts are skipped); false when a part is not a
// name a key can have (a control character or a lone surrogate).
bool SplitKeyPath(std::u16string_view path, std::vector<std::u16string>& parts);

// The registry of the device, loaded from the root's file on first use.
Tree& Current();
// Walks a path from a root; null when a key on it is missing (create makes them, telling
// through *created whether the last one is new).
Key* Walk(int root, const std::vector<std::u16string>& path, bool create, bool* created = nullptr);
// Every change ends here: the file is written again; false when that failed (the change stays
// in memory and is written with the next one).
bool Changed();

// The text file (registry_file.cpp).
std::string Serialize(const Tree& tree);
// Fills tree with what text holds; false when some of it could not be read.
bool Parse(std::string_view text, Tree& tree);
// Replaces the content with the root's file; false when the file was damaged (it is then moved
// aside and written again cleanly).
bool LoadFromDevice();
// Writes the file; false (errno set) when it could not be written.
bool SaveToDevice();

// Open handles are dropped (a device reset).
void ForgetOpenKeys();

}  // namespace platform::registry
