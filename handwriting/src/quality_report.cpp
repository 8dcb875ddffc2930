#include "quality_report.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <tuple>

#include "charset/host_files.h"
#include "quality.h"
#include "settings/charsets.h"

namespace handwriting {
namespace {

constexpr const char* Usage =
    "usage: velopis-quality [--bases DIR] [--strokes DIR] [--confusions | --drawings]\n"
    "Scores every character set against every test base (glyphs files named SET-KIND-NAME.txt,\n"
    "SET one of eng, rus, nums, punct) and prints one table: top-1 and top-3 of the engine for\n"
    "the whole drawing, no candidate (none, or the best above the panel's limit of 60000), the\n"
    "drawings a gesture took, and what the panel typed. --strokes scores\n"
    "the strokes files of another folder (trov_strokes_STEM.txt or __trov_strokes_STEM.txt);\n"
    "--confusions adds each base's most frequent wrong readings and weakest symbols;\n"
    "--drawings prints, in place of the table, one JSON object a line for each drawing of each\n"
    "base: the base, the drawing's index in its file, its symbol, and what the panel did with\n"
    "it after one character already typed (characters erased, text added, taken by a gesture,\n"
    "modes kept, typed exactly the symbol).\n";

struct SetInfo {
    const char* stem;
    const char* name;
    int32_t id;  // CharsetId
};
constexpr SetInfo Sets[] = {{"eng", "Latin", Latin},
                            {"rus", "Russian", Russian},
                            {"nums", "Number", Number},
                            {"punct", "Punct", Punct}};

struct Base {
    size_t set = 0;    // index into Sets
    std::string kind;  // "hand" (designed writing) or "font" (from a single-line font)
    std::string name;
    std::string path;
};

std::vector<Base> FindBases(const std::string& folder) {
    std::vector<Base> bases;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".txt") continue;
        const std::string stem = file.substr(0, file.size() - 4);
        const size_t a = stem.find('-'), b = stem.find('-', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        for (size_t s = 0; s < std::size(Sets); ++s)
            if (stem.substr(0, a) == Sets[s].stem)
                bases.push_back(
                    {s, stem.substr(a + 1, b - a - 1), stem.substr(b + 1), entry.path().string()});
    }
    if (error) throw std::runtime_error("cannot read the test bases in " + folder);
    // By set, the designed hands before the fonts, then by name.
    std::sort(bases.begin(), bases.end(), [](const Base& x, const Base& y) {
        const bool xFont = x.kind != "hand", yFont = y.kind != "hand";
        return std::tie(x.set, xFont, x.name) < std::tie(y.set, yFont, y.name);
    });
    return bases;
}

std::string Percent(size_t n, size_t of) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", of ? 100.0 * double(n) / double(of) : 0.0);
    return text;
}

std::string Symbol(char16_t c) {
    if (c == NoReading) return "(nothing)";
    if (c == u' ') return "(space)";
    return charset_tool::Utf8(c);
}

void PrintDrawings(const std::string& base, const BaseScore& score, std::ostream& out) {
    for (size_t i = 0; i < score.outcomes.size(); ++i) {
        const PanelOutcome& o = score.outcomes[i];
        const nlohmann::json line = {{"base", base},
                                     {"index", i},
                                     {"symbol", charset_tool::Utf8(o.symbol)},
                                     {"erased", o.erased},
                                     {"added", charset_tool::Utf8(o.added)},
                                     {"gesture", o.gesture},
                                     {"modesKept", o.modesKept},
                                     {"typed", o.Typed()}};
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    }
}

void PrintDetails(const BaseScore& score, std::ostream& out) {
    std::vector<std::pair<size_t, std::pair<char16_t, char16_t>>> wrong;
    for (const auto& [pair, n] : score.misreadings) wrong.push_back({n, pair});
    std::stable_sort(wrong.begin(), wrong.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    out << "  most frequent wrong readings:";
    for (size_t i = 0; i < wrong.size() && i < 15; ++i)
        out << (i ? ", " : " ") << Symbol(wrong[i].second.first) << " → "
            << Symbol(wrong[i].second.second) << " ×" << wrong[i].first;
    out << (wrong.empty() ? " none\n" : "\n");

    std::vector<std::pair<char16_t, SymbolScore>> weakest(score.symbols.begin(),
                                                          score.symbols.end());
    std::stable_sort(weakest.begin(), weakest.end(), [](const auto& x, const auto& y) {
        return x.second.typed * y.second.drawings < y.second.typed * x.second.drawings;
    });
    out << "  weakest symbols (panel typed it / engine top-1 / no candidate):";
    size_t shown = 0;
    for (const auto& [symbol, s] : weakest) {
        if (s.typed == s.drawings || shown == 10) break;
        out << (shown++ ? ", " : " ") << Symbol(symbol) << " " << Percent(s.typed, s.drawings)
            << " / " << Percent(s.top1, s.drawings) << " / " << s.noCandidate;
    }
    out << (shown ? "\n" : " none\n");

    out << "  taken by a gesture:";
    shown = 0;
    for (const auto& [symbol, s] : score.symbols)
        if (s.gesture) out << (shown++ ? ", " : " ") << Symbol(symbol) << " ×" << s.gesture;
    out << (shown ? "\n" : " none\n");
}

}  // namespace

int RunQuality(const std::vector<std::string>& arguments, const std::string& defaultBases,
               const std::string& defaultStrokes) {
    std::string bases = defaultBases, strokes = defaultStrokes;
    bool confusions = false, drawings = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h") {
            std::cout << Usage;
            return 0;
        }
        if (a == "--confusions" || a == "--drawings") {
            (a == "--confusions" ? confusions : drawings) = true;
        } else if ((a == "--bases" || a == "--strokes") && i + 1 < arguments.size()) {
            (a == "--bases" ? bases : strokes) = arguments[++i];
        } else {
            std::cerr << "velopis-quality: cannot use '" << a << "'\n" << Usage;
            return 2;
        }
    }
    try {
        const std::vector<Base> found = FindBases(bases);
        if (found.empty()) throw std::runtime_error(bases + " holds no test base");
        const PanelRecognizers recognizers = LoadPanelRecognizers(strokes);
        if (drawings) {
            for (const Base& base : found)
                PrintDrawings(std::filesystem::path(base.path).stem().string(),
                              ScoreBase(recognizers, Sets[base.set].id, base.path), std::cout);
            return 0;
        }
        std::cout
            << "| Set | Test base | Drawings | Top-1 | Top-3 | No candidate | Gesture | Panel |\n"
               "|---|---|---|---|---|---|---|---|\n";
        std::vector<std::pair<const Base*, BaseScore>> scores;
        for (const Base& base : found) {
            const BaseScore s = ScoreBase(recognizers, Sets[base.set].id, base.path);
            std::cout << "| " << Sets[base.set].name << " | " << base.kind << ": " << base.name
                      << " | " << s.drawings << " | " << Percent(s.top1, s.drawings) << " | "
                      << Percent(s.top3, s.drawings) << " | " << Percent(s.noCandidate, s.drawings)
                      << " | " << Percent(s.gesture, s.drawings) << " | "
                      << Percent(s.typed, s.drawings) << " |\n";
            std::cout.flush();
            scores.push_back({&base, s});
        }
        std::cout
            << "\nTop-1, top-3, no candidate: the engine for the whole drawing (no candidate: "
               "none, or the best above 60000). Gesture: a gesture took the drawing (its "
               "only stroke, or a first stroke that the second did not join into a "
               "character). Panel: the panel typed exactly the symbol and kept its "
               "modes, fed stroke by stroke as its pen handling feeds the set and the "
               "gestures, with its own stroke decision.\n";
        std::cout << "\n| Set | Test base | Drawings | Typed after a tap | Joined to the tap |\n"
                     "|---|---|---|---|---|\n";
        for (const auto& [base, s] : scores) {
            if (Sets[base->set].id != Punct) continue;
            std::cout << "| " << Sets[base->set].name << " | " << base->kind << ": " << base->name
                      << " | " << s.drawings << " | " << Percent(s.typedAfterTap, s.drawings)
                      << " | " << Percent(s.joinedAfterTap, s.drawings) << " |\n";
        }
        std::cout << "\nEach sign written again just after the punctuation tap, from Latin, its "
                     "first stroke within the delay, the taps spread over the letters zone. "
                     "Typed: the panel typed exactly the sign and returned to Latin. Joined: the "
                     "set read the tap and the sign's first stroke as one character.\n";
        for (const auto& [base, s] : scores) {
            if (!confusions) break;
            std::cout << "\n"
                      << Sets[base->set].name << ", " << base->kind << ": " << base->name << "\n";
            PrintDetails(s, std::cout);
        }
    } catch (const std::exception& e) {
        std::cerr << "velopis-quality: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace handwriting
