#include "fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace platform::gdi {
namespace {

constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";

struct Face {
    FT_Face face = nullptr;
    int size = 0;  // pixel size currently set on the face
};

struct FontStore {
    FT_Library library = nullptr;
    Face faces[2];  // regular, bold
    bool loaded[2] = {false, false};
    std::map<std::tuple<bool, int, char16_t>, Glyph> glyphs;
    std::map<std::pair<bool, int>, FontMetrics> metrics;

    FontStore() {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            return;
        }
        const char* dir = std::getenv("VELOPIS_FONT_DIR");
        std::string folder = dir && *dir ? dir : kDefaultFontDir;
        const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
        for (int i = 0; i < 2; ++i) {
            std::string path = folder + "/" + files[i];
            loaded[i] = FT_New_Face(library, path.c_str(), 0, &faces[i].face) == 0;
        }
        // Said once, on the first text call: without it a machine lacking the font package would
        // only show blank labels.
        if (!loaded[0]) {
            std::fprintf(stderr,
                         "velopis: font %s/%s not found (install fonts-dejavu-core or set "
                         "VELOPIS_FONT_DIR); text is not drawn\n",
                         folder.c_str(), files[0]);
        }
    }
    ~FontStore() {
        for (int i = 0; i < 2; ++i) {
            if (loaded[i]) FT_Done_Face(faces[i].face);
        }
        if (library) FT_Done_FreeType(library);
    }

    // The face for a font at its size; a missing bold face falls back to the regular one.
    FT_Face Sized(const Font& font) {
        int index = font.bold && loaded[1] ? 1 : 0;
        if (!loaded[index]) return nullptr;
        Face& face = faces[index];
        if (face.size != font.em) {
            if (FT_Set_Pixel_Sizes(face.face, 0, font.em) != 0) return nullptr;
            face.size = font.em;
        }
        return face.face;
    }
};

FontStore& Store() {
    static FontStore store;
    return store;
}

int Pixels(FT_Pos value) {
    return static_cast<int>((value + 32) >> 6);
}

}  // namespace

Font SystemFont() {
    LOGFONTW request{};
    request.lfHeight = -kSystemFontEm;
    request.lfWeight = FW_NORMAL;
    request.lfCharSet = DEFAULT_CHARSET;
    const char16_t name[] = u"System";
    std::copy(std::begin(name), std::end(name), request.lfFaceName);
    return FontFor(request);
}

Font FontFor(const LOGFONTW& request) {
    Font font;
    font.request = request;
    font.bold = request.lfWeight >= FW_SEMIBOLD;
    if (request.lfHeight < 0) {
        font.em = -request.lfHeight;
    } else if (request.lfHeight > 0) {
        // A cell height: the em whose ascent and descent add up to it.
        FontStore& store = Store();
        int index = font.bold && store.loaded[1] ? 1 : 0;
        if (store.loaded[index]) {
            FT_Face face = store.faces[index].face;
            double cell = double(face->ascender) - face->descender;
            font.em = static_cast<int>(std::lround(request.lfHeight * face->units_per_EM / cell));
        } else {
            font.em = request.lfHeight;
        }
    } else {
        font.em = kSystemFontEm;
    }
    // Anything beyond a screen-sized letter is a wrong request, not a font.
    font.em = std::clamp(font.em, 1, 320);
    return font;
}

const FontMetrics* MetricsOf(const Font& font) {
    FontStore& store = Store();
    auto key = std::make_pair(font.bold, font.em);
    auto it = store.metrics.find(key);
    if (it != store.metrics.end()) return &it->second;
    FT_Face face = store.Sized(font);
    if (!face) return nullptr;
    FontMetrics m;
    m.ascent = Pixels(face->size->metrics.ascender);
    m.descent = Pixels(-face->size->metrics.descender);
    m.max_width = Pixels(face->size->metrics.max_advance);
    const Glyph* x = GlyphOf(font, u'x');
    m.average_width = x ? x->advance : 0;
    return &store.metrics.emplace(key, m).first->second;
}

const Glyph* GlyphOf(const Font& font, char16_t ch) {
    FontStore& store = Store();
    auto key = std::make_tuple(font.bold, font.em, ch);
    auto it = store.glyphs.find(key);
    if (it != store.glyphs.end()) return &it->second;
    FT_Face face = store.Sized(font);
    if (!face) return nullptr;
    // Monochrome hinting and rendering: FreeType's own one-bit rasteriser, so every pixel is
    // either ink or not, the same on every run.
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) {
        return nullptr;
    }
    FT_GlyphSlot slot = face->glyph;
    Glyph glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = Pixels(slot->advance.x);
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.bits.resize(static_cast<size_t>(glyph.width) * glyph.rows);
        for (int y = 0; y < glyph.rows; ++y) {
            const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
            for (int x = 0; x < glyph.width; ++x) {
                glyph.bits[y * glyph.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
            }
        }
    }
    return &store.glyphs.emplace(key, std::move(glyph)).first->second;
}

}  // namespace platform::gdi
