// Any bytes through the tool's strict file checkers and the InkML import: no crash, no overrun,
// and every problem names a line that exists.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "charset/file_check.h"
#include "charset/inkml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    size_t lines = 1;
    for (char c : bytes) lines += c == '\n';

    const auto glyphs = charset_tool::CheckGlyphsText(bytes);
    for (const auto& p : glyphs.problems)
        if (p.line > lines || p.record > glyphs.drawings + 1) std::abort();
    const auto strokes = charset_tool::CheckStrokesText(bytes);
    for (const auto& p : strokes.problems)
        if (p.line > lines || p.record > strokes.prototypes.size() + 1) std::abort();

    GlyphSet set;
    try {
        const auto import = charset_tool::ReadInkml(bytes, size % 2 == 0, size % 3 == 0, set);
        if (import.drawings != set.Glyphs.size()) std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
