#include "guide_card.h"

#include <platform/file.h>
#include <platform/text.h>

#include <algorithm>

#include "charset/file_check.h"
#include "glyphs/glyph_set.h"
#include "recognition/drawing_recognition.h"

namespace device {
namespace {

// A glyph's pen strokes; the empty ones (a separator at either end or two in a row) draw nothing.
Drawing PenStrokes(const GlyphEntry* glyph) {
    Drawing strokes = GlyphStrokes<recognition::InkPoint>(glyph);
    std::erase_if(strokes, [](const Stroke& s) { return s.empty(); });
    return strokes;
}

// Where the file first departs from the format, or nothing.
std::string Damage(const std::string& bytes) {
    const charset_tool::GlyphsFileContent checked = charset_tool::CheckGlyphsText(bytes);
    if (checked.problems.empty()) return {};
    const charset_tool::Problem& p = checked.problems.front();
    return p.line ? p.message + " (line " + std::to_string(p.line) + ")" : p.message;
}

}  // namespace

SetDrawings ReadSetDrawings(LPCWSTR handheldPath, std::string hostBytes, bool missing) {
    SetDrawings out;
    out.missing = missing;
    if (missing) return out;
    GlyphSet set;
    // Read only: the card never writes the file, and a read-only set must still show.
    if (PFILE* file = _wfopen(handheldPath, u"r")) {
        set.ReadGlyphs(file);
        fclose(file);
    }
    auto symbol = set.GlyphSymbols.begin();
    for (const Glyph& glyph : set.Glyphs)
        out.samples.emplace_back(*symbol++, PenStrokes(glyph.get()));
    out.symbols.assign(set.Symbols.begin(), set.Symbols.end());
    out.bytes = std::move(hostBytes);
    return out;
}

nlohmann::json CardJson(const SetDrawings& set) {
    nlohmann::json symbols = nlohmann::json::array();
    for (char16_t symbol : set.symbols) {
        std::vector<Drawing> samples;
        for (const auto& [s, drawing] : set.samples)
            if (s == symbol) samples.push_back(drawing);
        nlohmann::json ways = nlohmann::json::array();
        for (const Way& way : GroupIntoWays(samples)) {
            nlohmann::json strokes = nlohmann::json::array();
            for (const Stroke& stroke : samples[way.sample]) {
                nlohmann::json points = nlohmann::json::array();
                for (recognition::InkPoint p : stroke) points.push_back({p.x, p.y});
                strokes.push_back(std::move(points));
            }
            ways.push_back({{"samples", way.samples}, {"strokes", std::move(strokes)}});
        }
        symbols.push_back({{"symbol", platform::Utf8FromWide(std::u16string(1, symbol))},
                           {"ways", std::move(ways)}});
    }
    nlohmann::json card = {{"symbols", std::move(symbols)}};
    if (set.missing)
        card["note"] =
            "This set's drawings are missing on the device; restore the set in the settings.";
    else if (const std::string damage = Damage(set.bytes); !damage.empty())
        card["note"] = "Part of this set's glyphs file is damaged (" + damage +
                       "); the card shows the symbols that could be read.";
    return card;
}

}  // namespace device
