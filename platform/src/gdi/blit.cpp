// Block transfers with raster operations.
#include <vector>

#include "painter.h"

using namespace platform::gdi;

namespace {

// Bits 16..23 of a raster operation are its truth table: bit (p << 2 | s << 1 | d) is the
// result for pattern bit p, source bit s and destination bit d. Each colour bit is independent,
// so the table is applied to whole words.
uint32_t ApplyRop(uint8_t table, uint32_t p, uint32_t s, uint32_t d) {
    switch (table) {
        case 0xCC:
            return s;
        case 0x55:
            return ~d & 0xFFFFFF;
        case 0xF0:
            return p;
        case 0x00:
            return 0;
        case 0xFF:
            return 0xFFFFFF;
    }
    uint32_t result = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(table >> i & 1)) continue;
        result |= (i & 4 ? p : ~p) & (i & 2 ? s : ~s) & (i & 1 ? d : ~d);
    }
    return result & 0xFFFFFF;
}

uint8_t RopTable(DWORD rop) {
    return static_cast<uint8_t>(rop >> 16);
}

// Whether the operation's result depends on the source / the pattern.
bool UsesSource(uint8_t t) {
    return ((t >> 2) & 0x33) != (t & 0x33);
}
bool UsesPattern(uint8_t t) {
    return (t >> 4) != (t & 0x0F);
}

// An operation without a source: the brush and the destination only. Negative extents count
// from the other corner.
void FillWithPattern(Dc& dc, uint8_t table, int x, int y, int width, int height) {
    int64_t l = x, t = y, r = int64_t{x} + width, b = int64_t{y} + height;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    Painter painter(dc);
    const uint32_t pattern = DcBrush(dc).rgb;
    painter.ForEach(l, t, r, b, [&](uint32_t& p) { p = ApplyRop(table, pattern, 0, p); });
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD rop) {
    Dc* dc = FindDc(dest);
    if (!dc) return FALSE;
    const uint8_t table = RopTable(rop);
    const Brush& brush = DcBrush(*dc);
    // A null brush has no pattern: an operation that needs one leaves the pixels alone.
    if (UsesPattern(table) && brush.null) return TRUE;
    if (!UsesSource(table)) {
        FillWithPattern(*dc, table, x, y, width, height);
        return TRUE;
    }
    Dc* src = FindDc(source);
    if (!src) return FALSE;
    if (width <= 0 || height <= 0) return TRUE;

    // The source rectangle in its target's coordinates, cut to that target: only pixels that
    // exist in the source are transferred.
    const Surface& from = *src->target;
    if (!Painter::Whole(from)) return FALSE;
    int64_t sx = int64_t{source_x} + src->origin.x, sy = int64_t{source_y} + src->origin.y;
    int64_t left = std::max<int64_t>(0, -sx), top = std::max<int64_t>(0, -sy);
    int64_t right = std::min<int64_t>(width, from.width - sx);
    int64_t bottom = std::min<int64_t>(height, from.height - sy);
    if (left >= right || top >= bottom) return TRUE;

    // Copy the source block first: source and destination may be the same surface.
    const int64_t w = right - left, h = bottom - top;
    std::vector<uint32_t> block(static_cast<size_t>(w * h));
    for (int64_t row = 0; row < h; ++row) {
        const uint32_t* line = from.pixels.data() + (sy + top + row) * from.width + sx + left;
        std::copy(line, line + w, block.begin() + row * w);
    }
    Painter painter(*dc);
    const int64_t dx = int64_t{x} + left, dy = int64_t{y} + top;
    const uint32_t pattern = brush.rgb;
    painter.ForEachRow(dx, dy, dx + w, dy + h,
                       [&](uint32_t* row, int64_t lx, int64_t ly, int64_t n) {
                           const uint32_t* from_row = block.data() + (ly - dy) * w + (lx - dx);
                           if (table == 0xCC) {
                               std::copy(from_row, from_row + n, row);
                               return;
                           }
                           for (int64_t i = 0; i < n; ++i)
                               row[i] = ApplyRop(table, pattern, from_row[i], row[i]);
                       });
    return TRUE;
}
