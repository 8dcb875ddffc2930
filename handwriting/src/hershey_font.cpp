#include "hershey_font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "outline.h"

namespace handwriting {
namespace {

// A glyph record: a 5-column number, a 3-column count of coordinate pairs (the margins
// included), then the pairs, each coordinate a character offset from "R"; " R" lifts the pen.
// A long record may go on over the following lines.
FontGlyph ParseRecord(const std::string& record, const std::string& where) {
    if (record.size() < 10) throw FontError(where + "a glyph record is too short");
    int pairs = 0;
    try {
        pairs = std::stoi(record.substr(5, 3));
    } catch (const std::exception&) {
        throw FontError(where + "the count of coordinate pairs is not a number");
    }
    if (pairs < 1 || record.size() < 8 + 2 * size_t(pairs))
        throw FontError(where + "the record has fewer pairs than it says");
    FontGlyph glyph;
    bool penUp = true;
    for (int i = 1; i < pairs; ++i) {
        const char a = record[8 + 2 * i], b = record[8 + 2 * i + 1];
        if (a == ' ' && b == 'R') {
            penUp = true;
            continue;
        }
        if (penUp) glyph.strokes.emplace_back();
        penUp = false;
        glyph.strokes.back().push_back({double(a - 'R'), double(b - 'R')});
    }
    return glyph;
}

double Gap(const std::vector<Point>& a, const std::vector<Point>& b) {
    return std::hypot(b.front().x - a.back().x, b.front().y - a.back().y);
}

struct Extent {
    double top = std::numeric_limits<double>::max(), bottom = -top;
};

Extent Vertical(const FontGlyph& g) {
    Extent e;
    for (const auto& s : g.strokes)
        for (Point p : s) e.top = std::min(e.top, p.y), e.bottom = std::max(e.bottom, p.y);
    return e;
}

}  // namespace

std::vector<FontGlyph> ParseHersheyFont(const std::string& text, const std::string& name) {
    std::vector<FontGlyph> font;
    std::istringstream in(text);
    std::string line, record;
    int lineNumber = 0, recordLine = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (record.empty()) {
            if (line.empty()) continue;
            record = line;
            recordLine = lineNumber;
        } else {
            record += line;
        }
        int pairs = 0;
        try {
            pairs = std::stoi(record.substr(5, 3));
        } catch (const std::exception&) {
            throw FontError(name + ":" + std::to_string(recordLine) +
                            ": the count of coordinate pairs is not a number");
        }
        if (record.size() >= 8 + 2 * size_t(std::max(pairs, 0))) {
            font.push_back(ParseRecord(record, name + ":" + std::to_string(recordLine) + ": "));
            record.clear();
        }
    }
    if (!record.empty())
        throw FontError(name + ":" + std::to_string(recordLine) + ": the last record is cut short");
    return font;
}

std::vector<FontGlyph> ReadHersheyFont(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FontError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseHersheyFont(text.str(), path);
}

std::vector<std::vector<Point>> JoinToTwoStrokes(std::vector<std::vector<Point>> strokes) {
    while (strokes.size() > MaxStrokes) {
        size_t best = 0;
        for (size_t k = 1; k + 1 < strokes.size(); ++k)
            if (Gap(strokes[k], strokes[k + 1]) < Gap(strokes[best], strokes[best + 1])) best = k;
        strokes[best].insert(strokes[best].end(), strokes[best + 1].begin(),
                             strokes[best + 1].end());
        strokes.erase(strokes.begin() + best + 1);
    }
    return strokes;
}

ShapeSet FontShapes(const std::vector<FontGlyph>& font, const std::u16string& symbols,
                    const std::vector<size_t>& glyphOf, size_t reference, size_t body, Zone zone,
                    const std::string& fontName) {
    if (reference >= font.size() || body >= font.size() || font[reference].strokes.empty() ||
        font[body].strokes.empty())
        throw FontError(fontName + ": the font lacks the glyphs that give its size");
    const Extent capital = Vertical(font[reference]);
    // The package's capitals stand 20 to 32 units; a font far below that is damaged.
    if (capital.bottom - capital.top < 4)
        throw FontError(fontName + ": the font's capitals are too small to give its size");
    const double baseline = capital.bottom;
    const double unit = 100 / (capital.bottom - capital.top);

    ShapeSet set;
    set.zone = zone;
    set.bodyTop = std::clamp((baseline - Vertical(font[body]).top) * unit, 20.0, 100.0);
    for (size_t i = 0; i < symbols.size() && i < glyphOf.size(); ++i) {
        if (glyphOf[i] >= font.size() || font[glyphOf[i]].strokes.empty()) continue;
        Shape shape;
        shape.symbol = symbols[i];
        shape.name = fontName;
        for (const auto& polyline : JoinToTwoStrokes(font[glyphOf[i]].strokes)) {
            Outline outline;
            auto design = [&](Point p) { return Point{p.x * unit, (baseline - p.y) * unit}; };
            outline.MoveTo(design(polyline.front()));
            for (size_t k = 1; k < polyline.size(); ++k) outline.LineTo(design(polyline[k]));
            shape.strokes.push_back(outline.Take());
        }
        set.symbols.push_back(symbols[i]);
        set.shapes.push_back(std::move(shape));
    }
    return set;
}

}  // namespace handwriting
