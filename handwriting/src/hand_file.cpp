#include "hand_file.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "charset/host_files.h"
#include "outline.h"

namespace handwriting {
namespace {

// Coordinates beyond this are a typing error, not a shape: letters span about -50 to 100.
constexpr double CoordinateLimit = 300;

class Parser {
  public:
    explicit Parser(std::string name) : name_(std::move(name)) {}

    ShapeSet Parse(const std::string& text);

  private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw HandFileError(name_ + ":" + std::to_string(line_) + ": " + what);
    }
    void Statement(const std::vector<std::string>& words);
    void Header(const std::vector<std::string>& words);
    void Glyph(const std::vector<std::string>& words);
    void StrokeLine(const std::vector<std::string>& words);
    double Number(const std::string& word) const;
    char16_t Symbol(const std::string& word) const;
    void FinishGlyph();

    std::string name_;
    int line_ = 0;
    ShapeSet set_;
    bool haveZone_ = false, haveSymbols_ = false, haveSlant_ = false, haveBody_ = false;
    int glyphLine_ = 0;  // line of the open glyph, 0 when none is open
    int symbolsLine_ = 0;
    std::set<std::pair<char16_t, std::string>> names_;
};

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

ShapeSet Parser::Parse(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        ++line_;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> words = Words(line);
        if (!words.empty()) Statement(words);
    }
    FinishGlyph();
    if (!haveZone_) Fail("no 'zone' line");
    if (!haveSymbols_) Fail("no 'symbols' line");
    for (char16_t symbol : set_.symbols) {
        bool found = false;
        for (const Shape& s : set_.shapes) found = found || s.symbol == symbol;
        if (!found) {
            line_ = symbolsLine_;
            Fail("symbol '" + charset_tool::Utf8(symbol) + "' has no glyph");
        }
    }
    return std::move(set_);
}

void Parser::Statement(const std::vector<std::string>& words) {
    const std::string& keyword = words[0];
    if (keyword == "glyph")
        Glyph(words);
    else if (keyword == "stroke")
        StrokeLine(words);
    else if (keyword == "zone" || keyword == "slant" || keyword == "body" || keyword == "symbols")
        Header(words);
    else
        Fail("unknown statement '" + keyword + "'");
}

void Parser::Header(const std::vector<std::string>& words) {
    const std::string& keyword = words[0];
    if (!set_.shapes.empty() || glyphLine_ != 0) Fail("'" + keyword + "' after the first glyph");
    if (words.size() != 2) Fail("'" + keyword + "' takes one value");
    const std::string& value = words[1];
    bool* seen = keyword == "zone"    ? &haveZone_
                 : keyword == "slant" ? &haveSlant_
                 : keyword == "body"  ? &haveBody_
                                      : &haveSymbols_;
    if (*seen) Fail("'" + keyword + "' given twice");
    *seen = true;
    if (keyword == "zone") {
        if (value == "letters")
            set_.zone = Zone::Letters;
        else if (value == "digits")
            set_.zone = Zone::Digits;
        else
            Fail("zone '" + value + "' is neither letters nor digits");
    } else if (keyword == "slant") {
        set_.slant = Number(value);
        if (std::abs(set_.slant) > 45) Fail("slant " + value + " is beyond 45 degrees");
    } else if (keyword == "body") {
        set_.bodyTop = Number(value);
        if (set_.bodyTop <= 0 || set_.bodyTop > 100) Fail("body " + value + " is not in 1..100");
    } else {
        const std::u16string symbols = charset_tool::Utf16(value);
        if (symbols.find(u'\uFFFD') != std::u16string::npos) Fail("symbols are not UTF-8 text");
        for (size_t i = 0; i < symbols.size(); ++i) {
            if (symbols[i] >= 0xD800 && symbols[i] < 0xE000)
                Fail("symbols hold a character the panel cannot type");
            if (symbols.find(symbols[i]) != i)
                Fail("symbol '" + charset_tool::Utf8(symbols[i]) + "' listed twice");
        }
        set_.symbols = symbols;
        symbolsLine_ = line_;
    }
}

char16_t Parser::Symbol(const std::string& word) const {
    const std::u16string s = charset_tool::Utf16(word);
    if (s.find(u'\uFFFD') != std::u16string::npos) Fail("symbol is not UTF-8 text");
    if (s.size() != 1 || (s[0] >= 0xD800 && s[0] < 0xE000))
        Fail("symbol '" + word + "' is not one character");
    return s[0];
}

void Parser::Glyph(const std::vector<std::string>& words) {
    FinishGlyph();
    if (!haveZone_ || !haveSymbols_) Fail("'glyph' before the 'zone' and 'symbols' lines");
    if (words.size() != 3 && words.size() != 4)
        Fail("'glyph' takes a symbol, the name of the hand and an optional weight");
    Shape shape;
    shape.symbol = Symbol(words[1]);
    shape.name = words[2];
    if (words.size() == 4) {
        const double weight = Number(words[3]);
        if (weight != std::floor(weight) || weight < 1 || weight > 10)
            Fail("weight " + words[3] + " is not a whole number from 1 to 10");
        shape.weight = static_cast<int>(weight);
    }
    if (set_.symbols.find(shape.symbol) == std::u16string::npos)
        Fail("symbol '" + words[1] + "' is not among the file's symbols");
    if (!names_.insert({shape.symbol, shape.name}).second)
        Fail("symbol '" + words[1] + "' has two hands named '" + shape.name + "'");
    set_.shapes.push_back(std::move(shape));
    glyphLine_ = line_;
}

void Parser::FinishGlyph() {
    if (glyphLine_ == 0) return;
    if (set_.shapes.back().strokes.empty()) {
        line_ = glyphLine_;
        Fail("glyph '" + set_.shapes.back().name + "' has no stroke");
    }
    glyphLine_ = 0;
}

double Parser::Number(const std::string& word) const {
    double value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || ptr != end || !std::isfinite(value))
        Fail("'" + word + "' is not a number");
    return value;
}

void Parser::StrokeLine(const std::vector<std::string>& words) {
    if (glyphLine_ == 0) Fail("'stroke' before any 'glyph'");
    Shape& shape = set_.shapes.back();
    if (shape.strokes.size() == MaxStrokes)
        Fail("glyph '" + shape.name + "' has more than two strokes");
    if (words.size() < 2) Fail("'stroke' without a path");

    Outline outline;
    size_t i = 1;
    // Reads n coordinates after the command at words[i], checking their count and range.
    auto take = [&](size_t n) {
        const std::string command = words[i];
        std::vector<double> values;
        for (size_t k = 0; k < n; ++k) {
            if (i + 1 + k >= words.size() ||
                std::isalpha(static_cast<unsigned char>(words[i + 1 + k][0])))
                Fail("'" + command + "' needs " + std::to_string(n) + " numbers");
            values.push_back(Number(words[i + 1 + k]));
        }
        i += n + 1;
        return values;
    };
    auto coordinate = [&](double v) {
        if (std::abs(v) > CoordinateLimit)
            Fail("coordinate " + std::to_string(int(v)) + " lies outside -300..300");
        return v;
    };
    auto point = [&](const std::vector<double>& v, size_t k) {
        return Point{coordinate(v[k]), coordinate(v[k + 1])};
    };

    if (words[1] == "dot") {
        const auto v = take(2);
        if (i != words.size()) Fail("'dot' stands alone in its stroke");
        shape.strokes.push_back({point(v, 0)});
        return;
    }
    if (words[1] != "M" && words[1] != "A") Fail("a stroke begins with 'M', 'A' or 'dot'");
    while (i < words.size()) {
        const std::string& command = words[i];
        if (command == "M") {
            if (!outline.Empty()) Fail("'M' in the middle of a stroke: begin a new stroke");
            outline.MoveTo(point(take(2), 0));
        } else if (command == "L") {
            outline.LineTo(point(take(2), 0));
        } else if (command == "Q") {
            const auto v = take(4);
            outline.QuadTo(point(v, 0), point(v, 2));
        } else if (command == "C") {
            const auto v = take(6);
            outline.CubicTo(point(v, 0), point(v, 2), point(v, 4));
        } else if (command == "A") {
            const auto v = take(6);
            if (v[2] <= 0 || v[3] <= 0) Fail("an arc's radii must be positive");
            if (std::abs(v[5] - v[4]) > 720) Fail("an arc turns at most twice round");
            outline.ArcTo(point(v, 0), coordinate(v[2]), coordinate(v[3]), v[4], v[5]);
        } else if (command == "dot") {
            Fail("'dot' stands alone in its stroke");
        } else {
            Fail("unknown path command '" + command + "'");
        }
    }
    Stroke stroke = outline.Take();
    if (stroke.size() < 2) Fail("a stroke that is not a dot must move");
    shape.strokes.push_back(std::move(stroke));
}

}  // namespace

ShapeSet ParseHandFile(const std::string& text, const std::string& name) {
    return Parser(name).Parse(text);
}

ShapeSet ReadHandFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw HandFileError(path + ":0: cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseHandFile(text.str(), path);
}

}  // namespace handwriting
