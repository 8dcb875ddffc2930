// Any bytes as a hand file and as a Hershey font: no crash, no overrun, every refusal names the
// file and a line that exists, and whatever is accepted is written inside the zone.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "hand_file.h"
#include "hershey_font.h"
#include "writer.h"

namespace {

void CheckMessage(const std::string& message, size_t lines) {
    const std::string prefix = "f.txt:";
    if (message.compare(0, prefix.size(), prefix) != 0) std::abort();
    const size_t line = std::strtoul(message.c_str() + prefix.size(), nullptr, 10);
    if (line > lines) std::abort();
}

void CheckWritten(const handwriting::ShapeSet& set) {
    for (const handwriting::Drawing& d : handwriting::WriteTestBase(set, 1, 1)) {
        if (d.strokes.empty() || d.strokes.size() > handwriting::MaxStrokes) std::abort();
        for (const auto& stroke : d.strokes)
            for (auto p : stroke)
                if (p.x < 0 || p.x >= handwriting::ZoneWidth(set.zone) || p.y < 0 ||
                    p.y >= handwriting::ZoneHeight)
                    std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t lines = 1;
    for (char c : text) lines += c == '\n';

    try {
        CheckWritten(handwriting::ParseHandFile(text, "f.txt"));
    } catch (const handwriting::HandFileError& e) {
        CheckMessage(e.what(), lines);
    }
    try {
        const auto font = handwriting::ParseHersheyFont(text, "f.txt");
        std::vector<size_t> glyphs;
        for (size_t i = 0; i < font.size() && i < 8; ++i) glyphs.push_back(i);
        CheckWritten(handwriting::FontShapes(font, u"abcdefgh", glyphs, 0, 0,
                                             handwriting::Zone::Letters, "f"));
    } catch (const handwriting::FontError& e) {
        if (std::string(e.what()).compare(0, 3, "f: ") != 0) CheckMessage(e.what(), lines);
    }
    return 0;
}
