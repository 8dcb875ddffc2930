#include "dib.h"

#include <array>
#include <bit>

namespace platform::gdi {
namespace {

// The layouts as stored, little-endian; read field by field so alignment never matters.
struct FileHeader {  // 14 bytes: "BM", file size, two reserved words, offset of the pixels
    uint32_t pixel_offset = 0;
};

struct InfoHeader {
    uint32_t size = 0;  // 12 for the old core header, 40 and up for the newer ones
    int64_t width = 0, height = 0;
    uint16_t planes = 0, bits = 0;
    uint32_t compression = 0;
    uint32_t colours_used = 0;
    std::array<uint32_t, 3> masks{};  // red, green, blue
};

constexpr uint32_t kRgb = 0, kBitfields = 3;
// Keeps a damaged header from asking for gigabytes; far beyond any artwork of the handheld.
constexpr int64_t kMaxSide = 8192;

class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Has(size_t offset, size_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }
    uint32_t U8(size_t at) const { return data_[at]; }
    uint32_t U16(size_t at) const { return data_[at] | data_[at + 1] << 8; }
    uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }
    const uint8_t* At(size_t at) const { return data_ + at; }

  private:
    const uint8_t* data_;
    size_t size_;
};

// Scales a masked field to 8 bits.
uint32_t Channel(uint32_t value, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    int width = std::popcount(mask);
    uint32_t v = (value & mask) >> shift;
    uint32_t max = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
    return static_cast<uint32_t>((uint64_t{v} * 255 + max / 2) / max);
}

bool ContiguousMask(uint32_t mask) {
    if (mask == 0) return true;
    uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

}  // namespace

std::optional<Surface> DecodeDib(const uint8_t* data, size_t size) {
    if (!data) return std::nullopt;
    Reader in(data, size);
    size_t info = 0;
    std::optional<FileHeader> file;
    if (in.Has(0, 14) && data[0] == 'B' && data[1] == 'M') {
        file = FileHeader{in.U32(10)};
        info = 14;
    }
    if (!in.Has(info, 4)) return std::nullopt;
    InfoHeader h;
    h.size = in.U32(info);
    size_t table_entry = 4;
    if (h.size == 12) {
        if (!in.Has(info, 12)) return std::nullopt;
        h.width = in.U16(info + 4);
        h.height = in.U16(info + 6);
        h.planes = static_cast<uint16_t>(in.U16(info + 8));
        h.bits = static_cast<uint16_t>(in.U16(info + 10));
        table_entry = 3;
    } else if (h.size >= 40 && h.size <= 1024) {
        if (!in.Has(info, h.size)) return std::nullopt;
        h.width = static_cast<int32_t>(in.U32(info + 4));
        h.height = static_cast<int32_t>(in.U32(info + 8));
        h.planes = static_cast<uint16_t>(in.U16(info + 12));
        h.bits = static_cast<uint16_t>(in.U16(info + 14));
        h.compression = in.U32(info + 16);
        h.colours_used = in.U32(info + 32);
    } else {
        return std::nullopt;
    }
    const bool top_down = h.height < 0;
    const int64_t width = h.width, height = top_down ? -h.height : h.height;
    if (h.planes != 1 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return std::nullopt;
    }
    size_t after_header = info + h.size;

    switch (h.bits) {
        case 1:
        case 4:
        case 8:
        case 24:
            if (h.compression != kRgb) return std::nullopt;
            break;
        case 16:
        case 32:
            if (h.compression == kBitfields) {
                // The masks sit inside a newer header, or follow the 40-byte one.
                size_t at = h.size >= 52 ? info + 40 : after_header;
                if (!in.Has(at, 12)) return std::nullopt;
                h.masks = {in.U32(at), in.U32(at + 4), in.U32(at + 8)};
                if (h.size < 52) after_header += 12;
                for (uint32_t mask : h.masks) {
                    if (!ContiguousMask(mask)) return std::nullopt;
                }
            } else if (h.compression == kRgb) {
                h.masks = h.bits == 16 ? std::array<uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                                       : std::array<uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
            } else {
                return std::nullopt;
            }
            break;
        default:
            return std::nullopt;
    }

    // The colour table: as many entries as the header says, else the full palette of the depth.
    // Bitmaps deeper than 8 bits may carry one too; it is skipped.
    uint64_t entries = h.colours_used;
    if (entries == 0 && h.bits <= 8) entries = uint64_t{1} << h.bits;
    if (entries > 256 && h.bits <= 8) return std::nullopt;
    if (entries > (1u << 16)) return std::nullopt;
    const size_t table = after_header;
    if (!in.Has(table, entries * table_entry)) return std::nullopt;
    std::array<uint32_t, 256> palette{};
    if (h.bits <= 8) {
        for (uint64_t i = 0; i < entries; ++i) {
            size_t at = table + i * table_entry;
            palette[i] = in.U8(at + 2) << 16 | in.U8(at + 1) << 8 | in.U8(at);
        }
    }

    const size_t pixels = file ? file->pixel_offset : table + entries * table_entry;
    const uint64_t stride = (static_cast<uint64_t>(width) * h.bits + 31) / 32 * 4;
    if (!in.Has(pixels, stride * height)) return std::nullopt;

    Surface out;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.resize(static_cast<size_t>(width * height));
    for (int64_t y = 0; y < height; ++y) {
        const int64_t stored_row = top_down ? y : height - 1 - y;
        const size_t row = pixels + stored_row * stride;
        uint32_t* dest = out.pixels.data() + y * width;
        for (int64_t x = 0; x < width; ++x) {
            uint32_t rgb = 0;
            switch (h.bits) {
                case 1:
                    rgb = palette[in.U8(row + x / 8) >> (7 - x % 8) & 1];
                    break;
                case 4:
                    rgb = palette[in.U8(row + x / 2) >> (x % 2 ? 0 : 4) & 0xF];
                    break;
                case 8:
                    rgb = palette[in.U8(row + x)];
                    break;
                case 24: {
                    size_t at = row + x * 3;
                    rgb = in.U8(at + 2) << 16 | in.U8(at + 1) << 8 | in.U8(at);
                    break;
                }
                case 16:
                case 32: {
                    uint32_t v = h.bits == 16 ? in.U16(row + x * 2) : in.U32(row + x * 4);
                    rgb = Channel(v, h.masks[0]) << 16 | Channel(v, h.masks[1]) << 8 |
                          Channel(v, h.masks[2]);
                    break;
                }
            }
            dest[x] = rgb;
        }
    }
    return out;
}

}  // namespace platform::gdi
