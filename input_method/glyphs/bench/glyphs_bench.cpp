// A set the size of a shipped alphabet: 33 symbols, 5 drawings each, 60 points a drawing, two pen
// strokes; read, written and trained on a device in a temporary folder.
#include <benchmark/benchmark.h>
#include <platform/control/device.h>

#include <cstdlib>
#include <filesystem>

#include "glyphs/glyph_set.h"
#include "glyphs/training.h"

namespace {

constexpr const char16_t* File = u"\\glyphs.txt";

struct Device {
    std::filesystem::path root;
    Device() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velopis-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        platform::control::ResetDevice(root);
        GlyphSet set;
        for (int s = 0; s < 33; ++s)
            for (int d = 0; d < 5; ++d) {
                Glyph g = AllocateGlyph(62);
                for (int i = 0; i < 61; ++i)
                    g[i] = i == 30 ? GlyphSeparator : GlyphEntry{20 + i + d, 40 + (i * s) % 60};
                g[61] = GlyphEnd;
                set.Glyphs.push_back(std::move(g));
                set.GlyphSymbols.push_back(static_cast<WCHAR>(u'а' + s));
                set.Symbols.insert(static_cast<WCHAR>(u'а' + s));
            }
        set.WriteGlyphsFile(File);
    }
    ~Device() { std::filesystem::remove_all(root); }
};

Device& TheDevice() {
    static Device device;
    return device;
}

void ReadGlyphs(benchmark::State& state) {
    TheDevice();
    for (auto _ : state) {
        GlyphSet set;
        set.ReadGlyphsFile(File);
        benchmark::DoNotOptimize(set.Glyphs.size());
    }
}
BENCHMARK(ReadGlyphs)->Unit(benchmark::kMillisecond);

void WriteGlyphs(benchmark::State& state) {
    TheDevice();
    GlyphSet set;
    set.ReadGlyphsFile(File);
    for (auto _ : state) set.WriteGlyphsFile(u"\\written.txt");
}
BENCHMARK(WriteGlyphs)->Unit(benchmark::kMillisecond);

void TrainStrokes(benchmark::State& state) {
    TheDevice();
    GlyphSet set;
    set.ReadGlyphsFile(File);
    for (auto _ : state) Train(set, u"\\strokes.txt");
}
BENCHMARK(TrainStrokes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
