// Fonts: the one sans-serif family (regular and bold) rasterised by FreeType to one bit per pixel.
//
// The font files are looked up in the folder named by VELOPIS_FONT_DIR, else in Debian's place
// for fonts-dejavu-core. Without them text draws nothing and measures zero, and fonts report
// as missing.
#pragma once

#include <platform/gdi.h>

#include <cstdint>
#include <vector>

#include "objects.h"

namespace platform::gdi {

// The handheld's system font: 8 points at 96 dots per inch, an 11-pixel em.
constexpr int kSystemFontEm = 11;

struct Glyph {
    int left = 0, top = 0;  // offset of the bitmap from the pen position on the baseline
    int width = 0, rows = 0;
    int advance = 0;
    std::vector<uint8_t> bits;  // width * rows, 1 = ink
};

struct FontMetrics {
    int ascent = 0, descent = 0;  // pixels above / below the baseline
    int average_width = 0, max_width = 0;
};

Font SystemFont();
Font FontFor(const LOGFONTW& request);
// Null when the font files cannot be loaded.
const FontMetrics* MetricsOf(const Font& font);
const Glyph* GlyphOf(const Font& font, char16_t ch);

}  // namespace platform::gdi
