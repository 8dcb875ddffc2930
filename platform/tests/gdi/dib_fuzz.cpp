// Any bytes handed to the bitmap decoder: it refuses or decodes, never reads past them.
#include <cstddef>
#include <cstdint>

#include "../../src/gdi/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto surface = platform::gdi::DecodeDib(data, size);
    if (surface &&
        surface->pixels.size() != static_cast<size_t>(surface->width) * surface->height) {
        __builtin_trap();
    }
    return 0;
}
