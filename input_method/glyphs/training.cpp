#include "glyphs/training.h"

#include <platform/file.h>
#include <trov_qt.h>

#include "glyphs/glyph_set.h"
#include "glyphs/strokes_file_io.h"

void DrawGlyphAsOneStroke(Trov_recognizer_impl* recognizer, const GlyphEntry* glyph) {
    trov_pen_down(recognizer);
    // One point per call, as the panel feeds a written character; no pen-up between the pen
    // strokes of one glyph, so the engine joins them into one stroke.
    for (const GlyphEntry* e = glyph; !IsGlyphEnd(*e); ++e) {
        if (IsGlyphSeparator(*e)) continue;
        const int32_t point[2] = {ShiftCoordinate(e->x, -GlyphFrameLeft),
                                  ShiftCoordinate(e->y, -GlyphFrameTop)};
        trov_pen_move(recognizer, point, 1);
    }
    trov_pen_up(recognizer);
}

int32_t Train(const GlyphSet& glyphSet, LPCWSTR strokesFile, bool* saved) {
    if (saved) *saved = false;
    Trov_recognizer_impl* recognizer = nullptr;
    if (trov_create(&recognizer) != TROV_OK || !recognizer) return TROV_OK;
    trov_set_coord_transform(recognizer, 1.0f, 1.0f, 0, 0);

    auto symbol = glyphSet.GlyphSymbols.begin();
    for (const Glyph& glyph : glyphSet.Glyphs) {
        int32_t begin = 0, end = 0;
        trov_get_sequence_id(recognizer, &begin);
        DrawGlyphAsOneStroke(recognizer, glyph.get());
        trov_get_sequence_id(recognizer, &end);
        Symbol_value value{};
        value.kind = 0;
        value.code = *symbol++;
        trov_add_symbol(recognizer, static_cast<uint32_t>(begin), static_cast<uint32_t>(end),
                        value);
    }

    const bool stored = SaveStrokesToFile(recognizer, strokesFile);
    if (saved) *saved = stored;
    return trov_destroy(recognizer);
}
