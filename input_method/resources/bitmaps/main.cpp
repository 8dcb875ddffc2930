// Draws the panel's bitmaps: velopis_bitmaps <font.ttf> <output folder>
// writes panel.bmp (resource 102), wide.bmp (504) and narrow.bmp (505).
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "panel_art.h"

namespace {

bool Write(const std::string& path, const art::Canvas& c) {
    const auto bytes = c.encode_bmp();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <font.ttf> <output folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[2];
    try {
        if (Write(dir + "/panel.bmp", art::DrawPanelBitmap(argv[1])) &&
            Write(dir + "/wide.bmp", art::DrawWideImage()) &&
            Write(dir + "/narrow.bmp", art::DrawNarrowImage()))
            return 0;
        std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
