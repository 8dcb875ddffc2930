// engine_peer_bench: the engine's trov_match_single_symbol beside a peer recogniser (Debian's
// libzinnia, trained with its own trainer on the same default glyphs file the set's strokes file
// was trained from) on the same held-out drawings, in one run: both medians, their ratio and both
// top-1 accuracies, for the Latin and the Russian set.
//
//   engine_peer_bench [--drawings N]
//
// N: simulated drawings per symbol (default 20). Held-out writing: the independent test bases
// of the handwriting folder where they exist for a set (Latin), and the handwriting simulator.
// Each drawing is fed to the engine as the panel feeds it (its strokes joined into one) and to
// the peer stroke by stroke; the time is that of the match or classify call alone, the median
// over the drawings of the mean of a few calls on each.
#include <trov_qt.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "alphabet/alphabet.h"
#include "charset/glyph_files.h"
#include "charset/host_files.h"
#include "held_out.h"
#include "recognition/panel_feed.h"
#include "zinnia_peer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int CallsPerDrawing = 16;

struct Held_out {
    std::string name;
    std::vector<peer::Drawing> drawings;
};

struct Figures {
    size_t drawings = 0;
    double oursMedian = 0, peerMedian = 0;  // microseconds
    size_t oursRight = 0, peerRight = 0;
};

double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty()      ? 0
           : v.size() % 2 ? v[v.size() / 2]
                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Mean microseconds of one call of body over CallsPerDrawing calls.
double Timed(const std::function<void()>& body) {
    const auto start = Clock::now();
    for (int i = 0; i < CallsPerDrawing; ++i) body();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
           CallsPerDrawing;
}

Figures Compare(Trov_recognizer_impl* ours, const peer::ZinniaPeer& theirs,
                const std::vector<peer::Drawing>& drawings, const std::set<WCHAR>& symbols) {
    Figures f;
    std::vector<double> oursTimes, peerTimes;
    Match_record records[recognition::CandidateCapacity];
    int32_t count = 0, begin = 0, end = 0;
    for (const peer::Drawing& d : drawings) {
        if (!symbols.count(d.symbol)) continue;  // neither side knows it
        ++f.drawings;
        std::vector<recognition::InkPoint> joined;
        for (const auto& stroke : d.strokes)
            joined.insert(joined.end(), stroke.begin(), stroke.end());
        // The drawing stays the engine's newest stroke, so later matches match it again.
        const std::vector<Match_record> found = recognition::MatchDrawing(ours, joined);
        f.oursRight += !found.empty() && found.front().code == d.symbol;
        oursTimes.push_back(Timed([&] {
            trov_match_single_symbol(ours, records, recognition::CandidateCapacity, &count, &begin,
                                     &end);
        }));

        zinnia_character_t* character = theirs.Character(d);
        f.peerRight += theirs.Classify(character) == sets::Utf8(d.symbol);
        peerTimes.push_back(Timed([&] { theirs.Classify(character); }));
        zinnia_character_destroy(character);
    }
    f.oursMedian = MedianOf(oursTimes);
    f.peerMedian = MedianOf(peerTimes);
    return f;
}

std::string ReadFile(const fs::path& file) {
    return charset_tool::ReadHostFile(fs::absolute(file).string());
}

void Report(const char* set, const std::string& heldOut, size_t prototypes, const Figures& f) {
    auto percent = [&](size_t n) {
        return f.drawings ? 100.0 * static_cast<double>(n) / static_cast<double>(f.drawings) : 0.0;
    };
    std::printf("| %s | %s | %zu | %zu | %.2f | %.2f | %.2f | %.1f %% | %.1f %% |\n", set,
                heldOut.c_str(), prototypes, f.drawings, f.oursMedian, f.peerMedian,
                f.peerMedian > 0 ? f.oursMedian / f.peerMedian : 0.0, percent(f.oursRight),
                percent(f.peerRight));
}

}  // namespace

int main(int argc, char** argv) {
    int perSymbol = 20;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--drawings" && i + 1 < argc) {
            perSymbol = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: engine_peer_bench [--drawings N]\n");
            return 2;
        }
    }
    if (perSymbol < 1) {
        std::fprintf(stderr, "engine_peer_bench: N must be at least 1\n");
        return 2;
    }
    try {
        charset_tool::UseHostFiles();
        std::string pattern = (fs::temp_directory_path() / "velopis-peer-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        const fs::path scratch = pattern;
        const fs::path data = VELOPIS_DATA_DIR;
        const fs::path bases = VELOPIS_TEST_BASES_DIR;

        std::printf(
            "| set | held-out drawings | prototypes | drawings | trov_match_single_symbol "
            "median (µs) | peer classify median (µs) | ratio | our top-1 | peer top-1 "
            "|\n|---|---|---|---|---|---|---|---|---|\n");
        struct Set {
            const char* name;
            const char* stem;
            std::vector<const char*> bases;
        } sets[] = {{"Latin", "eng", {"eng-hand-latin_print", "eng-hand-latin_cursive"}},
                    {"Russian", "rus", {}}};
        uint64_t seed = 1;
        for (const Set& s : sets) {
            const fs::path glyphs =
                data / "defaults" / (std::string("__trov_glyphs_") + s.stem + ".txt");
            GlyphSet training;
            charset_tool::ReadGlyphs(fs::absolute(glyphs).string(), training);
            const peer::ZinniaPeer theirs(training, scratch);
            const recognition::Recognizer ours = recognition::LoadRecognizer(
                ReadFile(data / "defaults" / (std::string("__trov_strokes_") + s.stem + ".txt")));

            std::vector<Held_out> heldOut;
            for (const char* base : s.bases) {
                const fs::path file = bases / (std::string(base) + ".txt");
                if (!fs::exists(file)) continue;  // not built: the simulator still runs
                GlyphSet set;
                charset_tool::ReadGlyphs(fs::absolute(file).string(), set);
                heldOut.push_back({std::string("test base ") + base, peer::DrawingsOf(set)});
            }
            heldOut.push_back(
                {"simulated hand, seed " + std::to_string(seed),
                 peer::SimulatedDrawings(data / "alphabets" / (std::string(s.stem) + ".txt"),
                                         perSymbol, seed)});
            ++seed;
            for (const Held_out& h : heldOut) {
                Report(s.name, h.name, training.Glyphs.size(),
                       Compare(ours.get(), theirs, h.drawings, training.Symbols));
            }
        }
        fs::remove_all(scratch);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "engine_peer_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
