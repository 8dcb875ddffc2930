#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "charset/arguments.h"
#include "charset/command.h"
#include "charset/glyph_files.h"
#include "charset/host_files.h"
#include "recognition/drawing_recognition.h"

namespace charset_tool {

namespace {

using recognition::DrawingResult;
using recognition::RecognitionReport;

constexpr size_t NextCandidates = 4;

void PrintText(const RecognitionReport& report, std::ostream& out) {
    size_t number = 0;
    for (const DrawingResult& d : report.drawings) {
        out << "#" << ++number << " '" << Utf8(d.symbol) << "': ";
        if (d.candidates.empty()) {
            out << "no candidate\n";
            continue;
        }
        out << "best '" << Utf8(d.candidates[0].code) << "' " << d.candidates[0].score;
        if (d.candidates.size() > 1) out << "; next";
        for (size_t i = 1; i < d.candidates.size() && i <= NextCandidates; ++i)
            out << (i > 1 ? ", '" : " '") << Utf8(d.candidates[i].code) << "' "
                << d.candidates[i].score;
        out << (d.Correct() ? "" : "  WRONG") << "\n";
    }
    char accuracy[32];
    std::snprintf(accuracy, sizeof accuracy, "%.1f%%", 100.0 * report.Accuracy());
    out << "drawings: " << report.drawings.size() << "\n"
        << "correct first candidates: " << report.correct << "\n"
        << "accuracy: " << accuracy << "\n"
        << "no candidate: " << report.withoutCandidate << "\n";
}

void PrintJson(const RecognitionReport& report, const std::string& strokes,
               const std::string& glyphs, std::ostream& out) {
    using nlohmann::json;
    json drawings = json::array();
    size_t number = 0;
    for (const DrawingResult& d : report.drawings) {
        json next = json::array();
        for (size_t i = 1; i < d.candidates.size() && i <= NextCandidates; ++i)
            next.push_back(
                {{"symbol", Utf8(d.candidates[i].code)}, {"score", d.candidates[i].score}});
        json entry = {{"number", ++number}, {"symbol", Utf8(d.symbol)}, {"correct", d.Correct()}};
        if (d.candidates.empty()) {
            entry["best"] = nullptr;
        } else {
            entry["best"] = {{"symbol", Utf8(d.candidates[0].code)},
                             {"score", d.candidates[0].score}};
        }
        entry["next"] = std::move(next);
        drawings.push_back(std::move(entry));
    }
    const json document = {
        {"strokes", strokes},
        {"glyphs", glyphs},
        {"drawings", std::move(drawings)},
        {"totals",
         {{"drawings", report.drawings.size()},
          {"correct", report.correct},
          {"accuracy", report.Accuracy()},
          {"no_candidate", report.withoutCandidate}}},
    };
    out << document.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
}

}  // namespace

int RunRecognize(const Arguments& args, std::ostream& out, std::ostream&) {
    const ParsedArguments parsed = ParseArguments(args, {}, {"--json"}, 2, 2);
    const std::string& strokes = parsed.positional[0];
    const std::string& glyphs = parsed.positional[1];
    const recognition::Recognizer recognizer = recognition::LoadRecognizer(ReadHostFile(strokes));
    GlyphSet set;
    ReadGlyphs(glyphs, set);
    const RecognitionReport report = recognition::RecognizeDrawings(recognizer.get(), set);
    if (parsed.flags.count("--json"))
        PrintJson(report, strokes, glyphs, out);
    else
        PrintText(report, out);
    return ExitOk;
}

}  // namespace charset_tool
