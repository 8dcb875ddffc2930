#include "reset_hooks.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

struct Registered {
    int order;
    ResetHook hook;
};

// A function-local table, so that hooks registered from other files' static initialisers find it
// constructed whatever the order of initialisation.
std::vector<Registered>& Hooks() {
    static std::vector<Registered> hooks;
    return hooks;
}

}  // namespace

void RegisterResetHook(ResetHook hook, int order) {
    Hooks().push_back({order, hook});
}

void RunResetHooks() {
    std::vector<Registered> hooks = Hooks();
    std::stable_sort(hooks.begin(), hooks.end(),
                     [](const Registered& a, const Registered& b) { return a.order < b.order; });
    for (const Registered& r : hooks) r.hook();
}

}  // namespace platform
