// Reading the tool's glyphs files into a GlyphSet.
#pragma once

#include <string>

#include "glyphs/glyph_set.h"

namespace charset_tool {

// Reads a host glyphs file into set (FileError when it cannot be read). The set stays bound to
// no file, so nothing is written back.
void ReadGlyphs(const std::string& hostPath, GlyphSet& set);

// The number of drawings in set, and of points (entries that are neither separators nor ends).
size_t PointCount(const Glyph& glyph);

}  // namespace charset_tool
