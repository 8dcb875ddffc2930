// A 16-colour drawing surface for the panel's artwork, written out as a 4-bit .bmp file.
//
// The colours are the sixteen of the handheld's standard palette (index 0 black ... 15 white);
// drawing is aliased and exact, so the committed bitmaps are reproducible byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

enum Colour : uint8_t {
    Black = 0,
    DarkRed,
    DarkGreen,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,  // 0xC0C0C0: the host's mask colour
    Grey,    // 0x808080
    Red,
    Green,
    Yellow,
    Blue,
    Magenta,
    Cyan,
    White,
};

class Font;

class Canvas {
  public:
    Canvas(int width, int height, Colour background);

    int width() const { return width_; }
    int height() const { return height_; }
    Colour at(int x, int y) const { return Colour(pixels_[y * width_ + x]); }

    void set(int x, int y, Colour c);                     // ignores points outside
    void fill(int x0, int y0, int x1, int y1, Colour c);  // inclusive corners
    void hline(int x0, int x1, int y, Colour c);
    void vline(int x, int y0, int y1, Colour c);
    void line(int x0, int y0, int x1, int y1, Colour c);  // Bresenham, both ends drawn
    void invert(int x0, int y0, int x1, int y1);          // index i becomes 15 - i
    // Fills the polygon given as x, y pairs (even-odd rule, pixel centres).
    void polygon(const std::vector<int>& xy, Colour c);

    // Draws UTF-16 text centred in the box (inclusive corners); returns false when a code unit
    // has no glyph in the font, so missing artwork is caught instead of drawn blank.
    bool text_centred(Font& font, std::u16string_view text, int x0, int y0, int x1, int y1,
                      Colour c);

    // The whole .bmp file: BITMAPFILEHEADER, BITMAPINFOHEADER, 16-entry palette, 4-bit rows
    // bottom-up, each padded to four bytes.
    std::vector<uint8_t> encode_bmp() const;

  private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};

// A FreeType face rendered in monochrome at one pixel size.
class Font {
  public:
    Font(const std::string& path, int pixel_size);  // throws std::runtime_error when unusable
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    struct Glyph {
        int left = 0, top = 0, advance = 0, width = 0, rows = 0;
        std::vector<uint8_t> bits;  // one byte per pixel, 1 = ink
    };
    bool glyph(char16_t code, Glyph& out);
    int ascender() const { return ascender_; }
    int descender() const { return descender_; }

  private:
    void* library_ = nullptr;
    void* face_ = nullptr;
    int ascender_ = 0;
    int descender_ = 0;
};

}  // namespace art
