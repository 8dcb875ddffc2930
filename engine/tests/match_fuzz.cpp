// Any bytes as a data file and a pen stroke: the engine's candidate list must equal the
// reference scoring's, score for score and in order, for the pen stroke and for the loaded
// prototypes' own strokes as queries; the pen stroke also on a second match, which reads the
// profiles the first one kept.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "match_cross_check.h"

namespace {

using trov::cross_check::Pen_point;

void require_same(trov::Charset& charset, const trov::Stroke& query, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        const std::string difference = trov::cross_check::compare_matches(charset, query);
        if (!difference.empty()) {
            std::fprintf(stderr, "%s\n", difference.c_str());
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // The first byte says how many of the following bytes are pen moves (two bytes each, signed
    // steps from a start near the writing area's middle, some far); the rest is the file.
    if (size == 0) {
        return 0;
    }
    const std::size_t pen_bytes = std::min<std::size_t>(2 * std::size_t{data[0]}, size - 1);
    std::vector<Pen_point> points{{40, 30}};
    for (std::size_t i = 1; i + 1 < 1 + pen_bytes; i += 2) {
        const Pen_point last = points.back();
        points.push_back({last.x + static_cast<int8_t>(data[i]) / 4,
                          last.y + static_cast<int8_t>(data[i + 1]) / 4});
    }
    trov::Charset charset;
    trov::cross_check::load_text(
        charset,
        std::string(reinterpret_cast<const char*>(data) + 1 + pen_bytes, size - 1 - pen_bytes));
    require_same(charset, trov::cross_check::stroke_from_points(points), 2);
    std::size_t queried = 0;
    for (const trov::Character_prototype& p : charset.prototypes()) {
        if (!p.strokes.empty() && queried++ < 3) {
            require_same(charset, p.strokes.front(), 1);
        }
    }
    return 0;
}
