// Any bytes read as a glyphs file, written, read and written again: the reader must stay inside
// its buffers, keep no point beyond the coordinate bounds, and what the writer produced must
// read back to the same text.
#include <platform/control/device.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "glyphs/glyph_set.h"

namespace {

char rootForCleanup[4096];

const std::filesystem::path& Root() {
    static const std::filesystem::path root = [] {
        // Every close flushes to the disk; a memory file system keeps the runs fast.
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "velopis-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        platform::control::ResetDevice(pattern);
        std::snprintf(rootForCleanup, sizeof rootForCleanup, "%s", pattern.c_str());
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(rootForCleanup, ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return root;
}

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path host = Root() / "glyphs.txt";
    std::ofstream(host, std::ios::binary).write(reinterpret_cast<const char*>(data), size);

    std::string first;
    {
        GlyphSet set;
        set.ReadGlyphsFile(u"\\glyphs.txt");
        for (const Glyph& glyph : set.Glyphs)
            for (const GlyphEntry* e = glyph.get(); !IsGlyphEnd(*e); ++e)
                if (!IsGlyphSeparator(*e) &&
                    !IsGlyphEntryInBounds({ShiftCoordinate(e->x, -GlyphFrameLeft),
                                           ShiftCoordinate(e->y, -GlyphFrameTop)}))
                    std::abort();
        set.WriteGlyphsFile(u"\\glyphs.txt");
        first = Slurp(host);
    }
    GlyphSet again;
    again.ReadGlyphsFile(u"\\glyphs.txt");
    again.WriteGlyphsFile(u"\\glyphs.txt");
    if (Slurp(host) != first) std::abort();
    return 0;
}
