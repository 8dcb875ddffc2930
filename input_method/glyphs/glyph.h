// A drawn sample of a symbol, as the glyph files, the editors' point buffer and training hold it.
//
// A glyph is one heap block of entries in drawing order. An entry is a pen position (x to the
// right, y downward), a separator between two pen strokes of the same drawing (x == -2), or the
// end of the drawing (x == -1); the y of a separator or an end is carried along unchanged. Every
// reader of a block stops at its first end entry, so every block holds one.
#pragma once

#include <platform/wintypes.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct GlyphEntry {
    int32_t x;
    int32_t y;
};

inline constexpr bool operator==(GlyphEntry a, GlyphEntry b) {
    return a.x == b.x && a.y == b.y;
}

inline constexpr GlyphEntry GlyphSeparator{-2, -2};
inline constexpr GlyphEntry GlyphEnd{-1, -1};

inline constexpr bool IsGlyphSeparator(GlyphEntry e) {
    return e.x == -2;
}
inline constexpr bool IsGlyphEnd(GlyphEntry e) {
    return e.x == -1;
}

// Entries of the editors' point buffer (StrokeBuffer) and of the glyph file reader's record
// buffer, the end entry included; no glyph holds more.
inline constexpr int GlyphCapacity = 3000;

// In memory a point is in the client coordinates of the edit dialog; the file and training use
// coordinates relative to the dialog's glyph frame, whose top-left corner lies here.
inline constexpr int32_t GlyphFrameLeft = 10;
inline constexpr int32_t GlyphFrameTop = 30;

// The bound of a point's file coordinates, which no real writing reaches: the screen is 240 by
// 320 and the glyph frame (102 by 80) lies on it, so a pen point, even one that strayed from the
// frame across the whole screen, is never this far from the frame's corner. Numbers from a file
// beyond it are damage, and would make training draw strokes of billions of unit moves.
inline constexpr int32_t GlyphCoordinateLimit = 1024;

// Is a point (file coordinates) within -GlyphCoordinateLimit .. GlyphCoordinateLimit on both
// axes? Separators and ends are not points and always pass.
inline constexpr bool IsGlyphEntryInBounds(GlyphEntry e) {
    if (IsGlyphSeparator(e) || IsGlyphEnd(e)) return true;
    return e.x >= -GlyphCoordinateLimit && e.x <= GlyphCoordinateLimit &&
           e.y >= -GlyphCoordinateLimit && e.y <= GlyphCoordinateLimit;
}

// value + by, wrapping instead of overflowing: a damaged file may hold any 32-bit number, and a
// wrapped value shifts back to the same number.
inline constexpr int32_t ShiftCoordinate(int32_t value, int32_t by) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(by));
}

struct GlyphBlockFree {
    void operator()(GlyphEntry* block) const;
};

// An owned glyph block. Blocks move between the lists of a GlyphSet; they are never copied.
using Glyph = std::unique_ptr<GlyphEntry[], GlyphBlockFree>;

// A block of `entries` entries (contents unset). A failed allocation follows the out-of-memory
// rule (message box "out of memory", exit status 1), so the result is never null.
Glyph AllocateGlyph(size_t entries);

// Resizes the block to `entries` entries, keeping the leading ones; the block may move.
void ResizeGlyph(Glyph& glyph, size_t entries);

// Index of the first entry whose x is -1 among the first `limit` entries, or `limit` if none.
size_t GlyphEndIndex(const GlyphEntry* entries, size_t limit);

// A glyph's pen strokes in file coordinates (its points less the frame corner, wrapping as
// ShiftCoordinate does), each point made as Point{x, y}. Every separator starts a new stroke, so
// a separator at either end or two in a row leave an empty one; a glyph without points is one
// empty stroke.
template <class Point = GlyphEntry>
std::vector<std::vector<Point>> GlyphStrokes(const GlyphEntry* glyph) {
    std::vector<std::vector<Point>> strokes(1);
    for (const GlyphEntry* e = glyph; !IsGlyphEnd(*e); ++e) {
        if (IsGlyphSeparator(*e)) {
            strokes.emplace_back();
            continue;
        }
        strokes.back().push_back(
            Point{ShiftCoordinate(e->x, -GlyphFrameLeft), ShiftCoordinate(e->y, -GlyphFrameTop)});
    }
    return strokes;
}
