#include "charset/recognition.h"

#include <algorithm>
#include <new>

#include "charset/host_files.h"
#include "glyphs/strokes_file_io.h"
#include "glyphs/training.h"

namespace charset_tool {

RecognitionReport RecognizeDrawings(const std::string& strokesPath, const GlyphSet& set) {
    RequireReadable(strokesPath);
    Trov_recognizer_impl* recognizer = nullptr;
    if (trov_create(&recognizer) != TROV_OK || !recognizer) throw std::bad_alloc();
    trov_set_coord_transform(recognizer, 1.0f, 1.0f, 0, 0);
    LoadStrokesFromFile(recognizer, LayerPath(strokesPath).c_str());

    RecognitionReport report;
    auto symbol = set.GlyphSymbols.begin();
    for (const Glyph& glyph : set.Glyphs) {
        DrawGlyphAsOneStroke(recognizer, glyph.get());
        Match_record records[CandidateCapacity];
        int32_t count = 0, begin = 0, end = 0;
        trov_match_single_symbol(recognizer, records, CandidateCapacity, &count, &begin, &end);
        DrawingResult result;
        result.symbol = *symbol++;
        result.candidates.assign(records, records + std::clamp(count, 0, CandidateCapacity));
        if (result.Correct()) ++report.correct;
        if (result.candidates.empty()) ++report.withoutCandidate;
        report.drawings.push_back(std::move(result));
    }
    trov_destroy(recognizer);
    return report;
}

}  // namespace charset_tool
