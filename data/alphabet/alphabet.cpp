#include "alphabet.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace sets {
namespace {

// Curves are sampled so finely that the polyline is the shape for every size we place it at:
// a hundredth of the box is under one pixel at the largest size drawn.
constexpr double SampleStep = 0.01;
// Rounding in hand-written numbers (.333) must not push a point out of the box.
constexpr double BoxTolerance = 1e-9;

constexpr double Pi = 3.14159265358979323846;

struct Location {
    const std::string& file;
    int line;
};

[[noreturn]] void Fail(const Location& at, const std::string& reason) {
    throw AlphabetError(at.file + ":" + std::to_string(at.line) + ": " + reason);
}

// Decodes UTF-8 text into UTF-16 code units; a character outside the basic plane cannot be a
// symbol of the panel, which handles single code units only.
std::u16string DecodeUtf8(std::string_view text, const Location& at) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else {
            Fail(at, "a character outside the basic multilingual plane or invalid UTF-8");
        }
        if (i + extra >= text.size() && extra > 0) Fail(at, "truncated UTF-8 sequence");
        for (int k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) Fail(at, "invalid UTF-8 sequence");
            cp = (cp << 6) | (d & 0x3F);
        }
        out.push_back(static_cast<char16_t>(cp));
        i += 1 + extra;
    }
    return out;
}

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

class StrokeBuilder {
  public:
    StrokeBuilder(const Location& at) : at_(at) {}

    void Run(const std::vector<std::string>& words) {
        size_t i = 0;
        auto number = [&](const char* what) {
            if (i >= words.size()) Fail(at_, std::string("missing ") + what);
            const std::string& w = words[i++];
            char* end = nullptr;
            double v = std::strtod(w.c_str(), &end);
            if (end == w.c_str() || *end != '\0' || !std::isfinite(v))
                Fail(at_, "'" + w + "' is not a number (" + what + ")");
            return v;
        };
        if (words.empty()) Fail(at_, "an empty stroke");
        if (words[0] != "m") Fail(at_, "a stroke must begin with 'm x y', not '" + words[0] + "'");
        while (i < words.size()) {
            const std::string command = words[i++];
            if (command == "m") {
                if (!line_.empty()) Fail(at_, "'m' inside a stroke; separate strokes with '/'");
                double x = number("x of m");
                double y = number("y of m");
                Add({x, y});
            } else if (command == "l") {
                double x = number("x of l");
                double y = number("y of l");
                LineTo({x, y});
            } else if (command == "q") {
                Point c{number("x1 of q"), number("y1 of q")};
                Point e{number("x of q"), number("y of q")};
                Point s = line_.back();
                Check(c);
                double length = std::hypot(c.x - s.x, c.y - s.y) + std::hypot(e.x - c.x, e.y - c.y);
                int n = std::max(1, static_cast<int>(std::ceil(length / SampleStep)));
                for (int k = 1; k <= n; ++k) {
                    double t = static_cast<double>(k) / n;
                    double u = 1 - t;
                    Add({u * u * s.x + 2 * u * t * c.x + t * t * e.x,
                         u * u * s.y + 2 * u * t * c.y + t * t * e.y});
                }
            } else if (command == "a") {
                double cx = number("cx of a"), cy = number("cy of a");
                double rx = number("rx of a"), ry = number("ry of a");
                double from = number("from of a"), to = number("to of a");
                if (rx <= 0 || ry <= 0) Fail(at_, "an arc needs positive radii");
                if (from == to) Fail(at_, "an arc from an angle to the same angle");
                // A pen does not circle more than twice in one arc; the bound also keeps the
                // sampling of a mistyped angle finite.
                if (std::abs(to - from) > 720) Fail(at_, "an arc turning more than 720 degrees");
                auto at = [&](double deg) {
                    double r = deg * Pi / 180;
                    return Point{cx + rx * std::cos(r), cy + ry * std::sin(r)};
                };
                LineTo(at(from));
                double sweep = (to - from) * Pi / 180;
                int n = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) * std::max(rx, ry) /
                                                               SampleStep)));
                for (int k = 1; k <= n; ++k) Add(at(from + (to - from) * k / n));
            } else {
                Fail(at_, "unknown command '" + command + "' (use m, l, a or q)");
            }
        }
    }

    Polyline Take() { return std::move(line_); }

  private:
    void Check(Point p) const {
        if (p.x < -BoxTolerance || p.x > 1 + BoxTolerance || p.y < -BoxTolerance ||
            p.y > 1 + BoxTolerance) {
            std::ostringstream s;
            s << "the path leaves the unit box at (" << p.x << ", " << p.y << ")";
            Fail(at_, s.str());
        }
    }
    void Add(Point p) {
        Check(p);
        if (!line_.empty() && line_.back().x == p.x && line_.back().y == p.y) return;
        line_.push_back(p);
    }
    void LineTo(Point e) {
        Check(e);
        Point s = line_.back();
        double length = std::hypot(e.x - s.x, e.y - s.y);
        int n = static_cast<int>(std::ceil(length / SampleStep));
        for (int k = 1; k <= n; ++k) Add({s.x + (e.x - s.x) * k / n, s.y + (e.y - s.y) * k / n});
    }

    const Location& at_;
    Polyline line_;
};

}  // namespace

std::string Utf8(char16_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

Alphabet ParseAlphabet(std::string_view text, const std::string& file) {
    Alphabet alphabet;
    alphabet.stem = std::filesystem::path(file).stem().string();
    std::vector<int> symbolLines;
    std::vector<int> wayCounts;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        Location at{file, lineNumber};

        std::string note;
        size_t hash = raw.find('#');
        if (hash != std::string_view::npos) {
            note = std::string(raw.substr(hash + 1));
            note.erase(0, note.find_first_not_of(" \t"));
            while (!note.empty() && (note.back() == ' ' || note.back() == '\r')) note.pop_back();
            raw = raw.substr(0, hash);
        }
        std::vector<std::string> words = SplitWords(raw);
        if (words.empty()) continue;

        if (words[0] == "set") {
            if (words.size() != 2) Fail(at, "'set' takes one name");
            if (!alphabet.name.empty()) Fail(at, "a second 'set' statement");
            alphabet.name = words[1];
            continue;
        }
        if (words[0] == "slant") {
            if (alphabet.slantDegrees > 0) Fail(at, "a second 'slant' statement");
            char* parsed = nullptr;
            const double degrees = words.size() == 2 ? std::strtod(words[1].c_str(), &parsed) : 0;
            if (words.size() != 2 || *parsed != '\0' || !(degrees > 0 && degrees <= 45))
                Fail(at, "'slant' takes one angle in degrees, above 0 and at most 45");
            alphabet.slantDegrees = degrees;
            continue;
        }
        if (words[0] == "proportion") {
            if (alphabet.fixedProportion) Fail(at, "a second 'proportion' statement");
            if (words.size() != 2 || words[1] != "fixed")
                Fail(at, "'proportion' takes one word: fixed");
            alphabet.fixedProportion = true;
            continue;
        }
        if (words[0] == "symbols") {
            if (!alphabet.symbols.empty()) Fail(at, "a second 'symbols' statement");
            for (size_t w = 1; w < words.size(); ++w) {
                for (char16_t c : DecodeUtf8(words[w], at)) {
                    if (alphabet.symbols.find(c) != std::u16string::npos)
                        Fail(at, "symbol '" + Utf8(c) + "' is listed twice");
                    alphabet.symbols.push_back(c);
                }
            }
            if (alphabet.symbols.empty()) Fail(at, "'symbols' lists no symbol");
            wayCounts.assign(alphabet.symbols.size(), 0);
            symbolLines.assign(alphabet.symbols.size(), lineNumber);
            continue;
        }

        std::u16string symbol = DecodeUtf8(words[0], at);
        if (symbol.size() != 1)
            Fail(at, "'" + words[0] + "' is neither a statement nor a single symbol");
        if (alphabet.symbols.empty()) Fail(at, "a way before the 'symbols' statement");
        size_t index = alphabet.symbols.find(symbol[0]);
        if (index == std::u16string::npos)
            Fail(at, "unknown symbol '" + words[0] + "' (not in the symbols list)");

        Way way;
        way.symbol = symbol[0];
        way.note = note;
        way.line = lineNumber;
        std::vector<std::string> strokeWords;
        auto finishStroke = [&] {
            StrokeBuilder builder(at);
            builder.Run(strokeWords);
            way.strokes.push_back(builder.Take());
            strokeWords.clear();
        };
        for (size_t w = 1; w < words.size(); ++w) {
            if (words[w] == "/") {
                finishStroke();
            } else {
                strokeWords.push_back(words[w]);
            }
        }
        finishStroke();
        if (way.strokes.size() > 2)
            Fail(at, "symbol '" + words[0] + "' is written with " +
                         std::to_string(way.strokes.size()) +
                         " strokes; the panel joins at most two");
        if (++wayCounts[index] > MaxWaysPerSymbol)
            Fail(at, "symbol '" + words[0] + "' has more than " + std::to_string(MaxWaysPerSymbol) +
                         " ways of writing it");
        alphabet.ways.push_back(std::move(way));
    }
    Location atEnd{file, lineNumber};
    if (alphabet.name.empty()) Fail(atEnd, "no 'set' statement");
    if (alphabet.symbols.empty()) Fail(atEnd, "no 'symbols' statement");
    for (size_t i = 0; i < alphabet.symbols.size(); ++i) {
        if (wayCounts[i] == 0)
            Fail(Location{file, symbolLines[i]},
                 "symbol '" + Utf8(alphabet.symbols[i]) + "' has no way of writing it");
    }
    return alphabet;
}

Alphabet LoadAlphabet(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AlphabetError(file.string() + ":0: cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseAlphabet(text.str(), file.string());
}

std::vector<const Way*> WaysOf(const Alphabet& alphabet, char16_t symbol) {
    std::vector<const Way*> out;
    for (const Way& w : alphabet.ways)
        if (w.symbol == symbol) out.push_back(&w);
    return out;
}

}  // namespace sets
