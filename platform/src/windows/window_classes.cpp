// Window classes, named by name and instance.
#include "window_classes.h"

#include <algorithm>

#include "window_system.h"

namespace platform::windows {

// Class names compare without regard to ASCII case.
std::u16string ClassKey(LPCWSTR name) {
    std::u16string key(name);
    for (char16_t& ch : key) {
        if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
    }
    return key;
}

std::shared_ptr<WindowClass> FindClass(LPCWSTR name, HINSTANCE instance) {
    auto& classes = System().classes;
    if (!name) return nullptr;
    if (IS_INTRESOURCE(name)) {
        auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
        for (auto& [key, list] : classes) {
            for (auto& c : list) {
                if (c->atom == atom) return c;
            }
        }
        return nullptr;
    }
    auto it = classes.find(ClassKey(name));
    if (it == classes.end() || it->second.empty()) return nullptr;
    for (auto& c : it->second) {
        if (c->instance == instance) return c;
    }
    return it->second.front();
}

namespace {

// The next atom not in use, searching on from the last one given, so that a value given back is
// taken again only after all the others; 0 when all 16,384 are in use.
ATOM TakeAtom() {
    auto& system = System();
    constexpr int count = 0x10000 - first_class_atom;
    for (int tried = 0; tried < count; ++tried) {
        const ATOM atom = system.next_atom;
        system.next_atom = atom == 0xFFFF ? first_class_atom : static_cast<ATOM>(atom + 1);
        if (system.atoms_in_use.insert(atom).second) return atom;
    }
    return 0;
}

}  // namespace

}  // namespace platform::windows

using namespace platform::windows;

ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) ||
        !*wc->lpszClassName || wc->cbWndExtra < 0) {
        return 0;
    }
    auto& system = System();
    auto& list = system.classes[ClassKey(wc->lpszClassName)];
    for (auto& c : list) {
        if (c->instance == wc->hInstance) return 0;
    }
    const ATOM atom = TakeAtom();
    if (atom == 0) return 0;
    auto c = std::make_shared<WindowClass>();
    c->name = wc->lpszClassName;
    c->atom = atom;
    c->instance = wc->hInstance;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->window_extra = wc->cbWndExtra;
    c->background = wc->hbrBackground;
    c->cursor = wc->hCursor;
    list.push_back(c);
    return c->atom;
}

BOOL UnregisterClassW(LPCWSTR class_name, HINSTANCE instance) {
    auto& classes = System().classes;
    std::shared_ptr<WindowClass> c = FindClass(class_name, instance);
    if (!c || c->instance != instance || c->live_windows > 0) return FALSE;
    std::u16string key = ClassKey(c->name.c_str());
    auto& list = classes[key];
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    if (list.empty()) classes.erase(key);
    System().atoms_in_use.erase(c->atom);
    return TRUE;
}
