// Strict readers of the two file formats, for the check command: they accept exactly what the
// writers produce and report every other place with its record number and line, where the
// product's own readers silently load what they can.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace charset_tool {

struct Problem {
    size_t record = 0;  // 1-based glyph record or prototype; 0 for the file as a whole
    size_t line = 0;    // 1-based line of the file, 0 when it does not apply
    std::string message;
};

struct GlyphsFileContent {
    size_t drawings = 0;
    size_t points = 0;  // entries that are neither separators nor ends
    size_t penStrokes = 0;
    std::u16string symbols;  // distinct, in order of first appearance
    std::vector<Problem> problems;
};

struct StrokeRecord {
    int32_t firstX = 0, firstY = 0, lastX = 0, lastY = 0;
    std::vector<std::pair<int32_t, int32_t>> steps;
};

struct PrototypeRecord {
    int32_t symbol = 0;
    int32_t flags = 0;
    std::vector<StrokeRecord> strokes;
};

struct StrokesFileContent {
    std::vector<PrototypeRecord> prototypes;
    std::vector<Problem> problems;
};

// The text of a glyphs file (UTF-8) or of a strokes file (8-bit numbers and comments).
GlyphsFileContent CheckGlyphsText(const std::string& bytes);
StrokesFileContent CheckStrokesText(const std::string& bytes);

enum class FileKind { Glyphs, Strokes, Unknown };
// A strokes file starts with a "# " comment or a number; a glyphs file with a "#" tag such as
// "#Char" (an empty file is an empty glyphs file).
FileKind DetectFileKind(const std::string& bytes);

}  // namespace charset_tool
