#include "recognition/drawing_recognition.h"

namespace recognition {

std::vector<InkPoint> GlyphDrawing(const GlyphEntry* glyph) {
    std::vector<InkPoint> points;
    for (const GlyphEntry* e = glyph; !IsGlyphEnd(*e); ++e) {
        if (IsGlyphSeparator(*e)) continue;
        points.push_back(InkPoint{ShiftCoordinate(e->x, -GlyphFrameLeft),
                                  ShiftCoordinate(e->y, -GlyphFrameTop)});
    }
    return points;
}

RecognitionReport RecognizeDrawings(Trov_recognizer_impl* recognizer, const GlyphSet& set) {
    RecognitionReport report;
    auto symbol = set.GlyphSymbols.begin();
    for (const Glyph& glyph : set.Glyphs) {
        DrawingResult result;
        result.symbol = *symbol++;
        result.candidates = MatchDrawing(recognizer, GlyphDrawing(glyph.get()));
        if (result.Correct()) ++report.correct;
        if (result.candidates.empty()) ++report.withoutCandidate;
        report.drawings.push_back(std::move(result));
    }
    return report;
}

}  // namespace recognition
