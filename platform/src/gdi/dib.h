// Decoding a device-independent bitmap: the bytes of a .bmp file, with or without its 14-byte
// file header. Uncompressed 1, 4 and 8 bits per pixel with a colour table, 16 and 32 bits plain
// or with bit masks, and 24 bits; rows bottom-up or top-down. Any inconsistency (sizes that do not
// fit the bytes, an unknown header or compression) refuses the whole bitmap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/control/surface.h"

namespace platform::gdi {

std::optional<Surface> DecodeDib(const uint8_t* data, size_t size);

}  // namespace platform::gdi
