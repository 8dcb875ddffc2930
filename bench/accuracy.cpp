#include "accuracy.h"

#include <trov_qt.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "alphabet/alphabet.h"
#include "hand.h"
#include "panel_decision.h"
#include "recognizers.h"

namespace bench {
namespace {

bool IsStateChanging(char16_t g) {
    return g == u'l' || g == u'p' || g == u'h';
}

bool InTop3(const Outcome& o, char16_t symbol) {
    for (size_t i = 0; i < o.candidates.size() && i < 3; ++i)
        if (o.candidates[i].code == symbol) return true;
    return false;
}

}  // namespace

std::vector<SetReport> RunBenchmark(const BenchmarkOptions& options) {
    const char* stems[] = {"eng", "rus", "nums", "hard", "punct"};
    std::map<std::string, Recognizer> recognizers;
    for (const char* stem : stems) {
        recognizers[stem] =
            LoadStrokesFile(options.defaults / (std::string("__trov_strokes_") + stem + ".txt"));
    }
    Trov_recognizer_impl* gestures = recognizers["hard"].get();

    std::vector<SetReport> reports;
    uint64_t seed = options.seed;
    for (const char* stem : stems) {
        sets::Alphabet alphabet =
            sets::LoadAlphabet(options.alphabets / (std::string(stem) + ".txt"));
        SetReport report;
        report.stem = stem;
        report.name = alphabet.name;
        const bool isGestures = report.stem == "hard";
        const bool isPunctuation = report.stem == "punct";
        // Gestures are drawn in the letters zone, where the Latin set reads what is no gesture.
        Trov_recognizer_impl* set = recognizers[isGestures ? "eng" : stem].get();
        HandRanges ranges;
        ranges.minHeight = options.heights.min;
        ranges.maxHeight = options.heights.max;
        ranges.minSpacing = options.spacing.min;
        ranges.maxSpacing = options.spacing.max;
        ranges.minSlantDegrees = options.slant.min;
        ranges.maxSlantDegrees = options.slant.max;
        Hand hand(seed++, ranges);
        for (char16_t symbol : alphabet.symbols) {
            std::vector<const sets::Way*> ways = sets::WaysOf(alphabet, symbol);
            for (int i = 0; i < options.drawingsPerSymbol; ++i) {
                const sets::Way& way = *ways[i % ways.size()];
                DrawingResult r = RunDrawing(set, gestures, hand.Write(way), isPunctuation);
                ++report.drawings;
                report.waySymbols[way.line] = symbol;
                ++report.wayResults[way.line].first;
                if (isGestures) {
                    bool done = r.first.kind == Outcome::Gesture && r.first.code == symbol;
                    if (done) ++report.wayResults[way.line].second;
                    if (done)
                        ++report.top1;
                    else
                        ++report.gestureMissed;
                    if (!done) {
                        char16_t got = r.first.kind == Outcome::Nothing ? u'∅' : r.first.code;
                        ++report.confusions[{symbol, got}];
                    }
                    continue;
                }
                const Outcome& last = r.whole;
                if (r.first.kind == Outcome::Gesture) ++report.gestureTakes[{symbol, r.first.code}];
                if (r.twoStrokes && r.first.kind == Outcome::Gesture) {
                    if (r.first.code == u's')
                        ++report.spaceUndone;
                    else
                        ++report.captured;
                    if (IsStateChanging(r.first.code)) ++report.stateChanging;
                } else if (last.kind == Outcome::Gesture) {
                    ++report.captured;
                }
                if (last.kind == Outcome::Character && last.code == symbol) {
                    ++report.top1;
                    ++report.wayResults[way.line].second;
                }
                if (InTop3(last, symbol)) ++report.top3;
                if (last.kind == Outcome::Nothing) ++report.nothing;
                if (last.candidates.empty()) ++report.noCandidate;
                if (!(last.kind == Outcome::Character && last.code == symbol)) {
                    char16_t got = last.kind == Outcome::Nothing   ? u'∅'
                                   : last.kind == Outcome::Gesture ? u'⌁'
                                                                   : last.code;
                    ++report.confusions[{symbol, got}];
                }
            }
        }
        reports.push_back(std::move(report));
    }
    return reports;
}

std::string FormatReport(const std::vector<SetReport>& reports, const BenchmarkOptions& options) {
    std::ostringstream out;
    auto percent = [](int n, int of) {
        std::ostringstream s;
        s.setf(std::ios::fixed);
        s.precision(2);
        s << (of ? 100.0 * n / of : 0.0) << " %";
        return s.str();
    };
    out << "Simulated writing, " << options.drawingsPerSymbol << " drawings per symbol, seed "
        << options.seed << ".\n\n";
    out << "| set | drawings | top-1 | top-3 | no candidate | nothing sent | taken as a gesture | "
           "first stroke as space (undone) | first stroke as l/p/h | gestures missed |\n";
    out << "|---|---|---|---|---|---|---|---|---|---|\n";
    for (const SetReport& r : reports) {
        const bool g = r.stem == "hard";
        out << "| " << r.stem << " (" << r.name << ") | " << r.drawings << " | "
            << percent(r.top1, r.drawings) << " | " << (g ? "-" : percent(r.top3, r.drawings))
            << " | " << (g ? "-" : percent(r.noCandidate, r.drawings)) << " | "
            << (g ? "-" : percent(r.nothing, r.drawings)) << " | "
            << (g ? "-" : percent(r.captured, r.drawings)) << " | "
            << (g ? "-" : std::to_string(r.spaceUndone)) << " | "
            << (g ? "-" : std::to_string(r.stateChanging)) << " | "
            << (g ? percent(r.gestureMissed, r.drawings) : "-") << " |\n";
    }
    out << "\nMost confused (written → read, count; ∅ nothing sent, ⌁ a gesture):\n\n";
    for (const SetReport& r : reports) {
        std::vector<std::pair<int, std::pair<char16_t, char16_t>>> sorted;
        for (const auto& [pair, n] : r.confusions) sorted.push_back({n, pair});
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        out << "- " << r.stem << ":";
        if (sorted.empty()) out << " none";
        for (size_t i = 0; i < sorted.size() && i < 8; ++i) {
            out << (i ? ", " : " ") << sets::Utf8(sorted[i].second.first) << " → "
                << sets::Utf8(sorted[i].second.second) << " " << sorted[i].first;
        }
        out << "\n";
    }
    out << "\nStrokes of characters taken as gestures (written → gesture, count):\n\n";
    for (const SetReport& r : reports) {
        if (r.stem == "hard") continue;
        out << "- " << r.stem << ":";
        if (r.gestureTakes.empty()) out << " none";
        bool first = true;
        for (const auto& [pair, n] : r.gestureTakes) {
            out << (first ? " " : ", ") << sets::Utf8(pair.first) << " → "
                << sets::Utf8(pair.second) << " " << n;
            first = false;
        }
        out << "\n";
    }
    if (options.listWays) {
        out << "\nWays of writing read right least often (set:line symbol, share read right):\n\n";
        for (const SetReport& r : reports) {
            std::vector<std::pair<double, int>> ways;
            for (const auto& [line, counts] : r.wayResults)
                ways.push_back({static_cast<double>(counts.second) / counts.first, line});
            std::sort(ways.begin(), ways.end());
            out << "- " << r.stem << ":";
            for (size_t i = 0; i < ways.size() && i < 10 && ways[i].first < 1; ++i)
                out << (i ? ", " : " ") << r.stem << ":" << ways[i].second << " "
                    << sets::Utf8(r.waySymbols.at(ways[i].second)) << " "
                    << percent(static_cast<int>(ways[i].first * 10000 + 0.5), 10000);
            out << "\n";
        }
    }
    return out.str();
}

}  // namespace bench
