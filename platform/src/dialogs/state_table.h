// Per-window state of the dialogs area's window classes, keyed by window handle.
//
// A window can be destroyed from inside one of its own handlers (a button whose click ends a
// modeless dialog), so erased states are parked and freed only at the next creation or reset,
// never under a handler that still runs.
#pragma once

#include <platform/wintypes.h>

#include <map>
#include <memory>
#include <vector>

#include "../system/reset_hooks.h"

namespace platform::dialogs {

template <class State>
class StateTable {
  public:
    // The one table of a kind of window; ResetDevice empties it.
    static StateTable& Instance() {
        static StateTable table;
        static const bool registered = (platform::RegisterResetHook(&ResetInstance), true);
        (void)registered;
        return table;
    }
    // The window's state, made on its first message.
    State& Of(HWND hwnd) {
        State* state = Find(hwnd);
        return state ? *state : Create(hwnd);
    }
    State& Create(HWND hwnd) {
        parked_.clear();
        auto& slot = table_[hwnd];
        if (!slot) slot = std::make_unique<State>();
        return *slot;
    }
    State* Find(HWND hwnd) const {
        auto it = table_.find(hwnd);
        return it == table_.end() ? nullptr : it->second.get();
    }
    void Erase(HWND hwnd) {
        auto it = table_.find(hwnd);
        if (it == table_.end()) return;
        parked_.push_back(std::move(it->second));
        table_.erase(it);
    }
    void Clear() {
        table_.clear();
        parked_.clear();
    }

  private:
    static void ResetInstance() { Instance().Clear(); }

    std::map<HWND, std::unique_ptr<State>> table_;
    std::vector<std::unique_ptr<State>> parked_;
};

}  // namespace platform::dialogs
