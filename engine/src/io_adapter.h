// The caller's read or write callback for one load or save, as whole-buffer operations.
#pragma once

#include <cstdint>
#include <vector>

#include "trov_qt.h"

namespace trov {

struct Io_adapter {
    trov_read_fn read = nullptr;    // set for a load
    trov_write_fn write = nullptr;  // set for a save
    void* context = nullptr;        // passed to the callback untouched

    // Asks read for its size, then for min(size, limit) bytes into buffer; buffer ends up as
    // long as what the callback reports having copied. Exactly two calls, none without read.
    void read_all(std::vector<uint8_t>& buffer, uint32_t limit) const;
    // One call of write with the whole buffer, which is then emptied; none for an empty buffer.
    void write_all(std::vector<uint8_t>& buffer) const;
};

}  // namespace trov
