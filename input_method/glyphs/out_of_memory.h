// The containers' out-of-memory rule for the glyph code: an allocation failure that has no error
// path shows "out of memory" and ends the process with status 1.
#pragma once

#include <platform/process.h>

#include <new>
#include <utility>

// Runs f, turning std::bad_alloc from the lists and sets it touches into the rule.
template <typename F>
decltype(auto) WithOutOfMemoryRule(F&& f) {
    try {
        return std::forward<F>(f)();
    } catch (const std::bad_alloc&) {
        platform::ExitOutOfMemory();
    }
}
