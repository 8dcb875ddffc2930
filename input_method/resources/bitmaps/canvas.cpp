#include "canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace art {

namespace {

// The handheld's 16-colour palette, as 0xRRGGBB.
constexpr uint32_t kPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

Canvas::Canvas(int width, int height, Colour background)
    : width_(width), height_(height), pixels_(size_t(width) * height, background) {}

void Canvas::set(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[y * width_ + x] = c;
}

void Canvas::fill(int x0, int y0, int x1, int y1, Colour c) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) set(x, y, c);
}

void Canvas::hline(int x0, int x1, int y, Colour c) {
    fill(x0, y, x1, y, c);
}
void Canvas::vline(int x, int y0, int y1, Colour c) {
    fill(x, y0, x, y1, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, Colour c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void Canvas::invert(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (x >= 0 && y >= 0 && x < width_ && y < height_)
                pixels_[y * width_ + x] = uint8_t(15 - pixels_[y * width_ + x]);
}

void Canvas::polygon(const std::vector<int>& xy, Colour c) {
    const size_t n = xy.size() / 2;
    int ymin = INT_MAX, ymax = INT_MIN;
    for (size_t i = 0; i < n; ++i)
        ymin = std::min(ymin, xy[2 * i + 1]), ymax = std::max(ymax, xy[2 * i + 1]);
    for (int y = ymin; y <= ymax; ++y) {
        // Sample each row at the pixel centre so that shared edges are not drawn twice.
        const double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < n; ++i) {
            double ax = xy[2 * i], ay = xy[2 * i + 1];
            double bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
            if ((ay <= sy && by > sy) || (by <= sy && ay > sy))
                xs.push_back(ax + (sy - ay) * (bx - ax) / (by - ay));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = int(xs[k] + 0.5); x < int(xs[k + 1] + 0.5); ++x) set(x, y, c);
    }
}

bool Canvas::text_centred(Font& font, std::u16string_view text, int x0, int y0, int x1, int y1,
                          Colour c) {
    struct Placed {
        Font::Glyph g;
        int pen;
    };
    std::vector<Placed> placed;
    int pen = 0;
    int ink_left = INT_MAX, ink_right = INT_MIN, ink_top = INT_MAX, ink_bottom = INT_MIN;
    for (char16_t code : text) {
        Placed p;
        if (!font.glyph(code, p.g)) return false;
        p.pen = pen;
        if (p.g.width > 0 && p.g.rows > 0) {
            ink_left = std::min(ink_left, pen + p.g.left);
            ink_right = std::max(ink_right, pen + p.g.left + p.g.width - 1);
            ink_top = std::min(ink_top, -p.g.top);
            ink_bottom = std::max(ink_bottom, -p.g.top + p.g.rows - 1);
        }
        pen += p.g.advance;
        placed.push_back(std::move(p));
    }
    if (ink_left == INT_MAX) return true;  // only blanks
    // Centre the ink itself, not the advance box, so that "." sits in the middle of its key.
    const int ox = x0 + ((x1 - x0 + 1) - (ink_right - ink_left + 1)) / 2 - ink_left;
    const int oy = y0 + ((y1 - y0 + 1) - (ink_bottom - ink_top + 1)) / 2 - ink_top;
    for (const Placed& p : placed)
        for (int r = 0; r < p.g.rows; ++r)
            for (int col = 0; col < p.g.width; ++col)
                if (p.g.bits[r * p.g.width + col])
                    set(ox + p.pen + p.g.left + col, oy - p.g.top + r, c);
    return true;
}

std::vector<uint8_t> Canvas::encode_bmp() const {
    const uint32_t row_bytes = ((uint32_t(width_) * 4 + 31) / 32) * 4;
    const uint32_t image_bytes = row_bytes * height_;
    const uint32_t offset = 14 + 40 + 16 * 4;
    std::vector<uint8_t> out;
    out.reserve(offset + image_bytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + image_bytes);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, uint32_t(width_));
    put32(out, uint32_t(height_));  // positive: rows bottom-up
    put16(out, 1);
    put16(out, 4);
    put32(out, 0);  // BI_RGB
    put32(out, image_bytes);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 16);
    put32(out, 16);
    for (uint32_t rgb : kPalette) {
        out.push_back(uint8_t(rgb));        // blue
        out.push_back(uint8_t(rgb >> 8));   // green
        out.push_back(uint8_t(rgb >> 16));  // red
        out.push_back(0);
    }
    for (int y = height_ - 1; y >= 0; --y) {
        std::vector<uint8_t> row(row_bytes, 0);
        for (int x = 0; x < width_; ++x) {
            const uint8_t v = pixels_[y * width_ + x];
            row[x / 2] |= (x % 2 == 0) ? uint8_t(v << 4) : v;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Font::Font(const std::string& path, int pixel_size) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("cannot start FreeType");
    library_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face)) {
        FT_Done_FreeType(lib);
        throw std::runtime_error("cannot open font " + path);
    }
    face_ = face;
    FT_Set_Pixel_Sizes(face, 0, pixel_size);
    ascender_ = int(face->size->metrics.ascender >> 6);
    descender_ = int(face->size->metrics.descender >> 6);
}

Font::~Font() {
    FT_Done_Face(FT_Face(face_));
    FT_Done_FreeType(FT_Library(library_));
}

bool Font::glyph(char16_t code, Glyph& out) {
    FT_Face face = FT_Face(face_);
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) return false;
    const FT_Bitmap& bm = face->glyph->bitmap;
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.advance = int(face->glyph->advance.x >> 6);
    out.width = int(bm.width);
    out.rows = int(bm.rows);
    out.bits.assign(size_t(out.width) * out.rows, 0);
    for (int r = 0; r < out.rows; ++r)
        for (int col = 0; col < out.width; ++col)
            out.bits[r * out.width + col] =
                (bm.buffer[r * bm.pitch + col / 8] >> (7 - col % 8)) & 1;
    return true;
}

}  // namespace art
