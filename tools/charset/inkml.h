// W3C InkML for the drawings of a glyph set, so that ink collected with other tools can become a
// character set and a set can be looked at with them.
//
// Written form: an <ink> document in the InkML namespace with an integer X/Y trace format; each
// drawing is one <traceGroup> holding an <annotation type="truth"> with its symbol and one
// <trace> per pen stroke ("x y, x y, ..."), in glyphs-file coordinates, in the set's order.
//
// Read form: any <trace> that belongs to a drawing, that is to a <traceGroup> holding traces (or
// <traceView traceDataRef="#id"> references to traces elsewhere in the document) and annotated,
// on itself or an enclosing group, with type "truth" (or, lacking that, any annotation). Trace
// values may be decimal numbers with more than two channels (only the first two are used) and
// may use InkML's explicit (!), difference (') and second-difference (") prefixes.
#pragma once

#include <string>
#include <vector>

#include "glyphs/glyph_set.h"

namespace charset_tool {

// Throws std::runtime_error, writing nothing, for a symbol that XML cannot hold (a control
// character, white space, a lone surrogate, U+FFFE or U+FFFF).
std::string WriteInkml(const GlyphSet& set);

struct InkmlImport {
    size_t drawings = 0;
    std::vector<std::string> skipped;  // why a group or trace was left out
};

// Appends the drawings of the document to set. With fit, every drawing is scaled (keeping its
// proportions) and moved into the 102 by 80 glyph frame; otherwise coordinates are rounded as they
// are. Throws std::runtime_error for text that is not an InkML document, or for a point the
// glyphs file cannot hold (an x of -1 or -2, or beyond GlyphCoordinateLimit, without fit).
// With lowercase, symbols are turned to lower case, as the character sets store letters.
InkmlImport ReadInkml(const std::string& xml, bool fit, bool lowercase, GlyphSet& set);

}  // namespace charset_tool
