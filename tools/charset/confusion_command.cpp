// velopis-charset confusion: which symbols of a set the recognizer takes for which, for a user
// who draws samples of their own and wants to see which of them collide.
#include <platform/control/surface.h>
#include <platform/gdi.h>

#include <algorithm>
#include <iomanip>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "charset/arguments.h"
#include "charset/command.h"
#include "charset/glyph_files.h"
#include "charset/host_files.h"
#include "panel/stroke_decision.h"
#include "recognition/drawing_recognition.h"

namespace charset_tool {
namespace {

// The panel sends a character only when its best score is at most this, and the stroke editor
// refuses a new sample that scores under the same figure against any prototype: a pair of
// symbols whose drawings score under it against each other is a pair that collides.
constexpr int32_t CharacterLimit = CharacterScoreLimit;

// The column of drawings for which the panel would send nothing.
constexpr WCHAR NothingSent = 0;

struct Confusion {
    std::vector<WCHAR> written;  // rows: the drawings' symbols, ascending
    std::vector<WCHAR> read;     // columns: symbols read, ascending, then nothing
    std::map<std::pair<WCHAR, WCHAR>, int> counts;          // (written, read)
    std::map<std::pair<WCHAR, WCHAR>, int32_t> collisions;  // (written, other) -> best score
    size_t drawings = 0, correct = 0;
};

Confusion Tally(const recognition::RecognitionReport& report) {
    Confusion c;
    std::set<WCHAR> written, read;
    bool nothing = false;
    for (const recognition::DrawingResult& d : report.drawings) {
        written.insert(d.symbol);
        WCHAR got = NothingSent;
        if (!d.candidates.empty() && d.candidates[0].score <= CharacterLimit)
            got = d.candidates[0].code;
        if (got == NothingSent)
            nothing = true;
        else
            read.insert(got);
        ++c.counts[{d.symbol, got}];
        ++c.drawings;
        if (got == d.symbol) ++c.correct;
        for (const Match_record& m : d.candidates) {
            if (m.code == d.symbol || m.score >= CharacterLimit) continue;
            auto [it, fresh] = c.collisions.insert({{d.symbol, m.code}, m.score});
            if (!fresh) it->second = std::min(it->second, m.score);
        }
    }
    for (WCHAR s : written) read.insert(s);  // every row has its own column, for the diagonal
    c.written.assign(written.begin(), written.end());
    c.read.assign(read.begin(), read.end());
    if (nothing) c.read.push_back(NothingSent);
    return c;
}

std::string Label(WCHAR s) {
    return s == NothingSent ? "-" : Utf8(s);
}

void PrintTable(const Confusion& c, std::ostream& out) {
    out << "written (rows) against read (columns), '-' nothing sent (no candidate at or under "
        << CharacterLimit << "):\n";
    out << "  ";
    for (WCHAR r : c.read) out << std::setw(3) << "" << Label(r);
    out << "\n";
    for (WCHAR w : c.written) {
        out << Label(w) << " ";
        for (WCHAR r : c.read) {
            auto it = c.counts.find({w, r});
            std::string cell = it == c.counts.end() ? "." : std::to_string(it->second);
            out << std::setw(4) << cell;
        }
        out << "\n";
    }
    out << "drawings " << c.drawings << ", read as written " << c.correct << " (" << std::fixed
        << std::setprecision(1)
        << (c.drawings ? 100.0 * double(c.correct) / double(c.drawings) : 0.0) << " %)\n";

    // Each unordered pair once, with the lower of its two scores, closest first.
    std::map<std::pair<WCHAR, WCHAR>, int32_t> pairs;
    for (const auto& [key, score] : c.collisions) {
        auto k = std::minmax(key.first, key.second);
        auto [it, fresh] = pairs.insert({{k.first, k.second}, score});
        if (!fresh) it->second = std::min(it->second, score);
    }
    std::vector<std::pair<int32_t, std::pair<WCHAR, WCHAR>>> sorted;
    for (const auto& [k, score] : pairs) sorted.push_back({score, k});
    std::sort(sorted.begin(), sorted.end());
    out << "pairs scoring under " << CharacterLimit << " against each other: " << sorted.size()
        << "\n";
    for (const auto& [score, k] : sorted)
        out << "  " << Utf8(k.first) << " " << Utf8(k.second) << " " << score << "\n";
}

// The matrix as a picture: a cell per (written, read), darker for more drawings, blue on the
// diagonal and red off it; an orange frame marks a colliding pair that was not read wrongly.
platform::gdi::Surface Draw(const Confusion& c) {
    constexpr int Cell = 16, Margin = 20;
    platform::gdi::Surface s;
    s.width = Margin + Cell * static_cast<int>(c.read.size()) + 1;
    s.height = Margin + Cell * static_cast<int>(c.written.size()) + 1;
    s.pixels.assign(static_cast<size_t>(s.width) * s.height, 0x00FFFFFFu);
    HDC dc = platform::gdi::CreateSurfaceDC(s, POINT{0, 0}, RECT{0, 0, s.width, s.height});
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    int most = 1;
    for (const auto& [key, n] : c.counts) most = std::max(most, n);
    HBRUSH grid = CreateSolidBrush(RGB(210, 210, 210));
    HBRUSH collision = CreateSolidBrush(RGB(255, 140, 0));
    for (size_t col = 0; col < c.read.size(); ++col) {
        std::u16string text = c.read[col] == NothingSent ? u"-" : std::u16string(1, c.read[col]);
        RECT r{Margin + Cell * static_cast<LONG>(col), 2,
               Margin + Cell * static_cast<LONG>(col + 1), Margin};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    for (size_t row = 0; row < c.written.size(); ++row) {
        const WCHAR w = c.written[row];
        std::u16string text(1, w);
        RECT label{2, Margin + Cell * static_cast<LONG>(row), Margin,
                   Margin + Cell * static_cast<LONG>(row + 1)};
        DrawTextW(dc, text.c_str(), 1, &label, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        for (size_t col = 0; col < c.read.size(); ++col) {
            const WCHAR r = c.read[col];
            RECT cell{Margin + Cell * static_cast<LONG>(col),
                      Margin + Cell * static_cast<LONG>(row),
                      Margin + Cell * static_cast<LONG>(col + 1) + 1,
                      Margin + Cell * static_cast<LONG>(row + 1) + 1};
            FrameRect(dc, &cell, grid);
            auto it = c.counts.find({w, r});
            if (it != c.counts.end()) {
                const int shade = 230 - 200 * it->second / most;
                HBRUSH fill =
                    CreateSolidBrush(r == w ? RGB(shade, shade, 255) : RGB(255, shade, shade));
                RECT inner{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
                FillRect(dc, &inner, fill);
                DeleteObject(fill);
            } else if (r != w && c.collisions.count({w, r})) {
                RECT inner{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2};
                FrameRect(dc, &inner, collision);
            }
        }
    }
    DeleteObject(grid);
    DeleteObject(collision);
    platform::gdi::ReleaseSurfaceDC(dc);
    return s;
}

}  // namespace

int RunConfusion(const Arguments& args, std::ostream& out, std::ostream&) {
    const ParsedArguments parsed = ParseArguments(args, {"-o"}, {}, 2, 2);
    if (!parsed.values.count("-o")) throw UsageError("missing -o MATRIX.png");
    const recognition::Recognizer recognizer =
        recognition::LoadRecognizer(ReadHostFile(parsed.positional[0]));
    GlyphSet set;
    ReadGlyphs(parsed.positional[1], set);
    const Confusion c = Tally(recognition::RecognizeDrawings(recognizer.get(), set));
    const std::vector<uint8_t> png = platform::gdi::EncodePng(Draw(c));
    if (png.empty()) throw WriteError("cannot encode the matrix");
    WriteHostFile(parsed.values.at("-o"),
                  std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    PrintTable(c, out);
    return ExitOk;
}

}  // namespace charset_tool
