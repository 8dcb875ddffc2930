#include "charset/file_check.h"

#include <cctype>
#include <climits>

#include "charset/host_files.h"
#include "glyphs/glyph.h"

namespace charset_tool {

namespace {

bool IsSpace16(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// A cursor over the decoded glyphs text that knows its line.
struct GlyphText {
    const std::u16string& text;
    size_t pos = 0;
    size_t line = 1;

    bool AtEnd() const { return pos >= text.size(); }
    void SkipSpace() {
        while (!AtEnd() && IsSpace16(text[pos])) {
            if (text[pos] == u'\n') ++line;
            ++pos;
        }
    }
    std::u16string Token() {
        const size_t start = pos;
        while (!AtEnd() && !IsSpace16(text[pos])) ++pos;
        return text.substr(start, pos - start);
    }
    bool StartsNumber() const {
        if (AtEnd()) return false;
        const char16_t c = text[pos];
        return (c >= u'0' && c <= u'9') || ((c == u'-' || c == u'+') && pos + 1 < text.size() &&
                                            text[pos + 1] >= u'0' && text[pos + 1] <= u'9');
    }
    // A decimal number within 32 bits; false (cursor after what was taken) otherwise.
    bool Number(int32_t& value) {
        if (!StartsNumber()) return false;
        bool negative = text[pos] == u'-';
        if (text[pos] == u'-' || text[pos] == u'+') ++pos;
        int64_t v = 0;
        bool fits = true;
        while (!AtEnd() && text[pos] >= u'0' && text[pos] <= u'9') {
            v = v * 10 + (text[pos++] - u'0');
            if (v > int64_t(INT32_MAX) + 1) fits = false, v = int64_t(INT32_MAX) + 1;
        }
        if (negative) v = -v;
        if (!fits || v > INT32_MAX || v < INT32_MIN) return false;
        value = static_cast<int32_t>(v);
        return true;
    }
    bool Expect(char16_t c) {
        if (AtEnd() || text[pos] != c) return false;
        ++pos;
        return true;
    }
};

std::string Quoted(const std::u16string& token) {
    std::string quoted(1, '\'');
    quoted += Utf8(token.size() > 24 ? token.substr(0, 24) + u"..." : token);
    quoted += '\'';
    return quoted;
}

}  // namespace

GlyphsFileContent CheckGlyphsText(const std::string& bytes) {
    GlyphsFileContent content;
    const std::u16string text = Utf16(bytes);
    if (Utf8(text) != bytes) content.problems.push_back({0, 0, "the file is not valid UTF-8 text"});
    GlyphText in{text};
    size_t record = 0;
    for (;;) {
        in.SkipSpace();
        if (in.AtEnd()) break;
        ++record;
        const size_t tagLine = in.line;
        const std::u16string tag = in.Token();
        if (tag != u"#Char")
            content.problems.push_back(
                {record, tagLine, "expected the tag #Char, found " + Quoted(tag)});
        in.SkipSpace();
        if (in.AtEnd()) {
            content.problems.push_back(
                {record, tagLine, "the file ends after the tag: the record has no symbol"});
            break;
        }
        const size_t symbolLine = in.line;
        const std::u16string symbol = in.Token();
        if (symbol.size() > 1)
            content.problems.push_back({record, symbolLine,
                                        "the symbol " + Quoted(symbol) +
                                            " is more than one character; the reader keeps " +
                                            Quoted(symbol.substr(0, 1))});
        if (content.symbols.find(symbol[0]) == std::u16string::npos) content.symbols += symbol[0];

        size_t entries = 0;
        bool ended = false, afterEnd = false, pointSinceSeparator = false, outside = false;
        size_t afterEndLine = 0;
        for (;;) {
            in.SkipSpace();
            if (!in.StartsNumber()) break;
            const size_t entryLine = in.line;
            const size_t entryStart = in.pos;
            int32_t x = 0, y = 0;
            const bool ok = in.Number(x) && in.Expect(u',') && in.Number(y) && in.Expect(u';');
            ++entries;
            if (!ok) {
                // Resume after this entry's semicolon (or at the next white space).
                while (!in.AtEnd() && !IsSpace16(in.text[in.pos]) && in.text[in.pos] != u';')
                    ++in.pos;
                if (!in.AtEnd() && in.text[in.pos] == u';') ++in.pos;
                content.problems.push_back(
                    {record, entryLine,
                     "entry " + std::to_string(entries) + " is not of the form x,y; (" +
                         Quoted(text.substr(entryStart, in.pos - entryStart)) + ")"});
                continue;
            }
            if (ended) {
                if (!afterEnd) afterEndLine = entryLine;
                afterEnd = true;
                continue;
            }
            if (x == GlyphEnd.x) {
                ended = true;
            } else if (x == GlyphSeparator.x) {
                if (pointSinceSeparator) ++content.penStrokes;
                pointSinceSeparator = false;
            } else {
                ++content.points;
                pointSinceSeparator = true;
                if (!outside && !IsGlyphEntryInBounds({x, y})) {
                    outside = true;
                    content.problems.push_back(
                        {record, entryLine,
                         "the point " + std::to_string(x) + "," + std::to_string(y) +
                             " lies beyond " + std::to_string(GlyphCoordinateLimit) +
                             ", farther than any writing reaches: the reader leaves the record "
                             "out"});
                }
            }
        }
        if (pointSinceSeparator) ++content.penStrokes;
        if (afterEnd)
            content.problems.push_back(
                {record, afterEndLine, "entries after the end entry: every reader ignores them"});
        if (!ended)
            content.problems.push_back(
                {record, in.line, "the record has no end entry (-1,-1;): the file is cut short?"});
        if (entries > static_cast<size_t>(GlyphCapacity - 1))
            content.problems.push_back({record, tagLine,
                                        std::to_string(entries) +
                                            " entries: the reader keeps only the first " +
                                            std::to_string(GlyphCapacity - 1)});
        ++content.drawings;
    }
    return content;
}

namespace {

// The numbers of a strokes file with their lines; comments skipped.
struct StrokesTokens {
    struct Number {
        int64_t value;
        size_t line;
    };
    std::vector<Number> numbers;
    size_t next = 0;
    std::string firstComment;
    size_t lastLine = 1;

    bool More() const { return next < numbers.size(); }
    const Number& Take() { return numbers[next++]; }
    size_t Line() const { return More() ? numbers[next].line : lastLine; }
};

StrokesTokens TokenizeStrokes(const std::string& bytes, std::vector<Problem>& problems) {
    StrokesTokens tokens;
    size_t line = 1, pos = 0;
    bool sawComment = false;
    size_t afterLastNumber = 0;
    while (pos < bytes.size()) {
        const char c = bytes[pos];
        if (c == '\n') ++line;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++pos;
            continue;
        }
        if (c == '#') {
            const size_t start = pos;
            while (pos < bytes.size() && bytes[pos] != '\n' && bytes[pos] != '\r') ++pos;
            if (!sawComment) tokens.firstComment = bytes.substr(start, pos - start);
            sawComment = true;
            afterLastNumber = 0;  // anything after the last number counts below
            continue;
        }
        const size_t start = pos;
        while (pos < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
        const std::string token = bytes.substr(start, pos - start);
        size_t i = (token[0] == '-' || token[0] == '+') ? 1 : 0;
        bool digits = i < token.size();
        for (size_t k = i; k < token.size(); ++k)
            digits = digits && std::isdigit((unsigned char)token[k]);
        if (!digits || token.size() > 11) {
            std::string message(1, '\'');
            message += token.substr(0, 24);
            message += "' is not a number";
            problems.push_back({0, line, message});
            tokens.numbers.push_back({0, line});
        } else {
            tokens.numbers.push_back({std::stoll(token), line});
        }
        afterLastNumber = pos;
        tokens.lastLine = line;
    }
    // The engine stops cleanly only right after the last number's separator; anything more
    // (a final line break, a trailing comment) reads as one more, empty prototype.
    if (!tokens.numbers.empty() && (afterLastNumber == 0 || bytes.size() > afterLastNumber + 1))
        problems.push_back({0, tokens.lastLine,
                            "text after the last number: the engine reads one more, empty "
                            "prototype from it"});
    return tokens;
}

}  // namespace

StrokesFileContent CheckStrokesText(const std::string& bytes) {
    StrokesFileContent content;
    auto& problems = content.problems;
    if (bytes.size() > 1048576)
        problems.push_back(
            {0, 0, "larger than 1 MiB: the engine reads only the first 1048576 bytes"});
    StrokesTokens in = TokenizeStrokes(bytes, problems);

    auto number = [&](size_t record, const char* what, int64_t low, int64_t high, int64_t& value) {
        if (!in.More()) {
            problems.push_back(
                {record, in.Line(), std::string("the file ends where ") + what + " belongs"});
            return false;
        }
        const auto& n = in.Take();
        value = n.value;
        if (value < low || value > high)
            problems.push_back({record, n.line,
                                std::string(what) + " " + std::to_string(value) + " is outside " +
                                    std::to_string(low) + ".." + std::to_string(high)});
        return true;
    };
    auto text = [&](const char* what, std::u16string& out) {
        int64_t length = 0;
        if (!number(0, what, 0, 39999, length)) return false;
        if (length <= 0 || length >= 40000) return true;  // read as an empty text
        for (int64_t i = 0; i < length; ++i) {
            int64_t code = 0;
            if (!number(0, what, 0, 65535, code)) return false;
            out += static_cast<char16_t>(code);
        }
        return true;
    };

    std::u16string tag, headerA, headerB;
    int64_t flags = 0;
    if (!text("the tag", tag) || !text("the first header text", headerA) ||
        !text("the second header text", headerB) ||
        !number(0, "the header flags", -128, 127, flags))
        return content;
    if (tag != u"QPT 1.1") problems.push_back({0, 1, "the tag is not \"QPT 1.1\""});

    while (in.More()) {
        const size_t record = content.prototypes.size() + 1;
        PrototypeRecord p;
        int64_t symbol = 0, protoFlags = 0, strokes = 0;
        if (!number(record, "the symbol", INT32_MIN, INT32_MAX, symbol) ||
            !number(record, "the flags", 0, 255, protoFlags) ||
            !number(record, "the stroke count", 0, 100000, strokes))
            break;
        p.symbol = static_cast<int32_t>(symbol);
        p.flags = static_cast<int32_t>(protoFlags);
        bool whole = true;
        for (int64_t s = 0; whole && s < strokes; ++s) {
            StrokeRecord stroke;
            int64_t v[4] = {}, steps = 0;
            whole = number(record, "first x", INT32_MIN, INT32_MAX, v[0]) &&
                    number(record, "first y", INT32_MIN, INT32_MAX, v[1]) &&
                    number(record, "last x", INT32_MIN, INT32_MAX, v[2]) &&
                    number(record, "last y", INT32_MIN, INT32_MAX, v[3]) &&
                    number(record, "the step count", 0, 10000000, steps);
            for (int64_t k = 0; whole && k < steps; ++k) {
                int64_t dx = 0, dy = 0;
                whole = number(record, "a step", -128, 127, dx) &&
                        number(record, "a step", -128, 127, dy);
                if (whole) stroke.steps.emplace_back(int32_t(dx), int32_t(dy));
            }
            stroke.firstX = int32_t(v[0]), stroke.firstY = int32_t(v[1]);
            stroke.lastX = int32_t(v[2]), stroke.lastY = int32_t(v[3]);
            if (whole) p.strokes.push_back(std::move(stroke));
        }
        content.prototypes.push_back(std::move(p));
        if (!whole) break;
    }

    // The writer's first comment counts the prototypes.
    const std::string prefix = "# Charset, ";
    if (in.firstComment.rfind(prefix, 0) == 0) {
        const long stated = std::atol(in.firstComment.c_str() + prefix.size());
        if (stated != static_cast<long>(content.prototypes.size()))
            problems.push_back({0, 1,
                                "the first comment counts " + std::to_string(stated) +
                                    " prototypes, the file holds " +
                                    std::to_string(content.prototypes.size())});
    }
    return content;
}

FileKind DetectFileKind(const std::string& bytes) {
    size_t pos = 0;
    while (pos < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
    if (pos == bytes.size()) return FileKind::Glyphs;
    // The strokes writer starts with a comment "# ..." (or, without it, a number); a glyphs file
    // starts with its first record's tag, "#Char".
    if (bytes.compare(pos, 2, "# ") == 0) return FileKind::Strokes;
    const char c = bytes[pos];
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return FileKind::Strokes;
    if (c == '#') return FileKind::Glyphs;
    return FileKind::Unknown;
}

}  // namespace charset_tool
