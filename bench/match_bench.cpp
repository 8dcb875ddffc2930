// The time one finished stroke takes to match against each shipped set, as the panel matches it
// at every pen-up: every way of the set's source drawn plainly in turn, matched against the
// set's strokes file. `--defaults DIR` (before Google Benchmark's own options) times other
// strokes files, e.g. an older commit's, against the same drawings.
#include <benchmark/benchmark.h>
#include <trov_qt.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "alphabet/default_glyphs.h"
#include "hand.h"
#include "recognizers.h"

namespace {

std::filesystem::path DataDir = VELOPIS_DATA_DIR;
std::filesystem::path DefaultsDir = DataDir / "defaults";

// Each way as one pen stroke at the middle placement, both strokes of a two-stroke way joined
// as the panel joins them.
std::vector<std::vector<sets::IntPoint>> PlainStrokes(const std::string& stem) {
    std::vector<std::vector<sets::IntPoint>> out;
    const sets::Alphabet alphabet = sets::LoadAlphabet(DataDir / "alphabets" / (stem + ".txt"));
    for (const sets::Way& way : alphabet.ways) {
        std::vector<sets::IntPoint> joined;
        for (const auto& s : sets::Place(way, sets::PlainPlacement())) {
            const auto samples = sets::PenSamples(s, sets::DefaultSpacing);
            joined.insert(joined.end(), samples.begin(), samples.end());
        }
        out.push_back(std::move(joined));
    }
    return out;
}

void BM_MatchStroke(benchmark::State& state, const std::string& stem) {
    const auto file = DefaultsDir / ("__trov_strokes_" + stem + ".txt");
    bench::Recognizer set = bench::LoadStrokesFile(file);
    const auto strokes = PlainStrokes(stem);
    size_t next = 0;
    Match_record records[30];
    for (auto _ : state) {
        // A recognizer keeps every stroke it was fed: a fresh one now and then bounds the memory.
        if (next % 4096 == 4095) {
            state.PauseTiming();
            set = bench::LoadStrokesFile(file);
            state.ResumeTiming();
        }
        const auto& stroke = strokes[next++ % strokes.size()];
        trov_pen_down(set.get());
        for (sets::IntPoint p : stroke) {
            int32_t xy[2] = {p.x, p.y};
            trov_pen_move(set.get(), xy, 1);
        }
        trov_pen_up(set.get());
        int32_t count = 0, begin = 0, end = 0;
        trov_match_single_symbol(set.get(), records, 30, &count, &begin, &end);
        benchmark::DoNotOptimize(count);
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--defaults") == 0) {
            DefaultsDir = argv[i + 1];
            for (int k = i; k + 2 <= argc; ++k) argv[k] = argv[k + 2];
            argc -= 2;
            break;
        }
    }
    for (const char* stem : {"eng", "rus", "nums", "hard", "punct"})
        benchmark::RegisterBenchmark((std::string("MatchStroke/") + stem).c_str(), BM_MatchStroke,
                                     std::string(stem))
            ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
