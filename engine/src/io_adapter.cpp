#include "io_adapter.h"

#include <algorithm>

namespace trov {

void Io_adapter::read_all(std::vector<uint8_t>& buffer, uint32_t limit) const {
    if (read == nullptr) {
        return;
    }
    // A callback that stores nothing reads as an empty input.
    uint32_t size = 0;
    read(context, nullptr, limit, &size);
    const uint32_t n = std::min(size, limit);
    buffer.assign(n, 0);
    // The second call always gets a real buffer, so a callback cannot take it for the size
    // question even when there is nothing to read.
    uint8_t no_bytes = 0;
    uint32_t got = 0;
    read(context, n == 0 ? &no_bytes : buffer.data(), n, &got);
    // A callback cannot have copied more than the room it was given; a larger count is not
    // believed.
    if (got < n) {
        buffer.resize(got);
    }
}

void Io_adapter::write_all(std::vector<uint8_t>& buffer) const {
    if (write == nullptr || buffer.empty()) {
        return;
    }
    write(context, buffer.data(), static_cast<uint32_t>(buffer.size()));
    buffer.clear();
}

}  // namespace trov
