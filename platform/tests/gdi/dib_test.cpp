// Decoding bitmaps: every depth and header form our resources may use, and damaged bytes.
#include "../../src/gdi/dib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using platform::gdi::DecodeDib;
using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8 & 0xFF);
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A bitmap written the way the format describes it, independently of the decoder.
struct Bmp {
    int bits = 8;
    int width = 0, height = 0;                     // height < 0: rows stored top-down
    std::vector<uint32_t> palette = {};            // 0x00RRGGBB
    std::vector<std::vector<uint32_t>> rows = {};  // top to bottom: indices or packed values
    bool file_header = false;
    bool core_header = false;  // the old 12-byte header with 3-byte palette entries
    uint32_t header_size = 40;
    uint32_t compression = 0;
    std::vector<uint32_t> masks = {};  // written after a 40-byte header, or inside a longer one
    uint32_t colours_used = 0;

    Bytes Encode() const {
        // A short palette is declared by its count; the old header always has the full one.
        std::vector<uint32_t> table = palette;
        uint32_t used = colours_used;
        if (bits <= 8 && table.size() < (1u << bits)) {
            if (core_header)
                table.resize(1u << bits, 0);
            else if (used == 0)
                used = static_cast<uint32_t>(table.size());
        }
        Bytes info;
        if (core_header) {
            Put32(info, 12);
            Put16(info, width);
            Put16(info, height);
            Put16(info, 1);
            Put16(info, bits);
        } else {
            Put32(info, header_size);
            Put32(info, static_cast<uint32_t>(width));
            Put32(info, static_cast<uint32_t>(height));
            Put16(info, 1);
            Put16(info, bits);
            Put32(info, compression);
            for (int i = 0; i < 3; ++i) Put32(info, 0);  // image size, resolution
            Put32(info, used);
            Put32(info, 0);
            size_t fixed = 40;
            if (header_size > 40) {
                for (uint32_t m : masks) Put32(info, m);
                fixed += masks.size() * 4;
            }
            info.resize(header_size > fixed ? header_size : info.size(), 0);
            if (header_size == 40) {
                for (uint32_t m : masks) Put32(info, m);
            }
        }
        for (uint32_t rgb : table) {
            info.push_back(rgb & 0xFF);
            info.push_back(rgb >> 8 & 0xFF);
            info.push_back(rgb >> 16 & 0xFF);
            if (!core_header) info.push_back(0);
        }
        Bytes pixels;
        const size_t stride = (static_cast<size_t>(std::max(width, 0)) * bits + 31) / 32 * 4;
        const int count = static_cast<int>(rows.size());
        for (int i = 0; i < count; ++i) {
            const auto& row = rows[height < 0 ? i : count - 1 - i];
            Bytes line(stride, 0);
            for (size_t x = 0; x < row.size() && static_cast<int>(x) < width; ++x) {
                uint32_t v = row[x];
                switch (bits) {
                    case 1:
                        line[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8));
                        break;
                    case 4:
                        line[x / 2] |= static_cast<uint8_t>((v & 0xF) << (x % 2 ? 0 : 4));
                        break;
                    case 8:
                        line[x] = v & 0xFF;
                        break;
                    case 16:
                        line[x * 2] = v & 0xFF;
                        line[x * 2 + 1] = v >> 8 & 0xFF;
                        break;
                    case 24:
                        line[x * 3] = v & 0xFF;
                        line[x * 3 + 1] = v >> 8 & 0xFF;
                        line[x * 3 + 2] = v >> 16 & 0xFF;
                        break;
                    case 32:
                        for (int k = 0; k < 4; ++k) line[x * 4 + k] = v >> (8 * k) & 0xFF;
                        break;
                }
            }
            pixels.insert(pixels.end(), line.begin(), line.end());
        }
        Bytes out;
        if (file_header) {
            out = {'B', 'M'};
            Put32(out, static_cast<uint32_t>(14 + info.size() + pixels.size()));
            Put32(out, 0);
            Put32(out, static_cast<uint32_t>(14 + info.size()));
        }
        out.insert(out.end(), info.begin(), info.end());
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

struct Case {
    const char* name;
    Bmp bmp;
    std::vector<uint32_t> expect;  // top to bottom
};

TEST(Dib, DecodesEveryDepthAndHeader) {
    const uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0, X = 0x323232;
    Case cases[] = {
        {"1 bit, rows padded past one byte",
         {.bits = 1,
          .width = 9,
          .height = 2,
          .palette = {K, W},
          .rows = {{1, 0, 1, 0, 1, 0, 1, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 1}}},
         {W, K, W, K, W, K, W, K, W, K, K, K, K, K, K, K, K, W}},
        {"4 bits, odd width, file header",
         {.bits = 4,
          .width = 3,
          .height = 2,
          .palette = {K, R, G, B},
          .rows = {{1, 2, 3}, {3, 0, 1}},
          .file_header = true},
         {R, G, B, B, K, R}},
        {"4 bits, short palette: indices past it are black",
         {.bits = 4,
          .width = 2,
          .height = 1,
          .palette = {W, R},
          .rows = {{1, 9}},
          .colours_used = 2},
         {R, K}},
        {"8 bits, top-down",
         {.bits = 8,
          .width = 3,
          .height = -2,
          .palette = {W, X, B},
          .rows = {{0, 1, 2}, {2, 1, 0}}},
         {W, X, B, B, X, W}},
        {"8 bits, old core header",
         {.bits = 8,
          .width = 2,
          .height = 2,
          .palette = {R, G},
          .rows = {{0, 1}, {1, 1}},
          .core_header = true},
         {R, G, G, G}},
        {"24 bits, rows padded to four bytes",
         {.bits = 24, .width = 2, .height = 2, .rows = {{R, 0x123456}, {X, W}}},
         {R, 0x123456, X, W}},
        {"32 bits plain",
         {.bits = 32, .width = 2, .height = 1, .rows = {{0xFF00FF00, 0x00ABCDEF}}},
         {G, 0xABCDEF}},
        {"16 bits plain is 5-5-5",
         {.bits = 16, .width = 2, .height = 1, .rows = {{0x7C00, 0x03FF}}},
         {R, 0x00FFFF}},
        {"16 bits with 5-6-5 masks",
         {.bits = 16,
          .width = 3,
          .height = 1,
          .rows = {{0xF800, 0x07E0, 0x0010}},
          .compression = 3,
          .masks = {0xF800, 0x07E0, 0x001F}},
         {R, G, 0x000084}},
        {"32 bits with masks inside a longer header",
         {.bits = 32,
          .width = 1,
          .height = 1,
          .rows = {{0x000000FF}},
          .header_size = 108,
          .compression = 3,
          .masks = {0x000000FF, 0x0000FF00, 0x00FF0000}},
         {R}},
        {"a palette on a deep bitmap is skipped",
         {.bits = 24, .width = 1, .height = 1, .palette = {W, W}, .rows = {{B}}, .colours_used = 2},
         {B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.bmp.Encode();
        auto surface = DecodeDib(bytes.data(), bytes.size());
        ASSERT_TRUE(surface.has_value());
        EXPECT_EQ(surface->width, c.bmp.width);
        EXPECT_EQ(surface->height, std::abs(c.bmp.height));
        EXPECT_EQ(surface->pixels, c.expect);
    }
}

TEST(Dib, RefusesDamagedBitmaps) {
    const Bmp good{.bits = 4,
                   .width = 3,
                   .height = 2,
                   .palette = {0, 0xFFFFFF},
                   .rows = {{1, 0, 1}, {0, 1, 0}}};
    auto with = [&](auto change) {
        Bmp b = good;
        change(b);
        return b.Encode();
    };
    Bytes truncated = good.Encode();
    truncated.pop_back();
    Bytes bad_offset = with([](Bmp& b) { b.file_header = true; });
    bad_offset[10] = 0xF0;  // pixels said to start past the end
    Bytes header_cut = good.Encode();
    header_cut.resize(20);
    Bytes bad_planes = good.Encode();
    bad_planes[12] = 2;
    struct Bad {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"a header cut short", header_cut},
        {"pixels cut short", truncated},
        {"pixel offset past the end", bad_offset},
        {"two planes", bad_planes},
        {"zero width", with([](Bmp& b) { b.width = 0; })},
        {"negative width", with([](Bmp& b) { b.width = -3; })},
        {"zero height", with([](Bmp& b) {
             b.height = 0;
             b.rows.clear();
         })},
        {"2 bits per pixel", with([](Bmp& b) { b.bits = 2; })},
        {"run-length compression", with([](Bmp& b) { b.compression = 2; })},
        {"masks on a palette depth", with([](Bmp& b) { b.compression = 3; })},
        {"an unknown header size", with([](Bmp& b) { b.header_size = 20; })},
        {"a palette larger than the depth", with([](Bmp& b) { b.colours_used = 300; })},
        {"sides beyond any artwork", with([](Bmp& b) {
             b.width = 100000;
             b.rows.clear();
         })},
        {"masks that are not one run of bits", with([](Bmp& b) {
             b.bits = 16;
             b.palette.clear();
             b.compression = 3;
             b.masks = {0xF00F, 0x00F0, 0x0F00};
         })},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodeDib(c.bytes.data(), c.bytes.size()).has_value());
    }
    EXPECT_FALSE(DecodeDib(nullptr, 100).has_value());
}

// The committed 16-colour fixture, 5 by 3, stored bottom-up with its file header; without the
// header it decodes the same.
TEST(Dib, DecodesTheFourBitFixture) {
    std::ifstream file(VELOPIS_GDI_FIXTURES "/four_bit.bmp", std::ios::binary);
    ASSERT_TRUE(file) << "fixture missing";
    Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::vector<uint32_t> expect = {
        0xFFFFFF, 0x000000, 0xFF0000, 0x0000FF, 0xC0C0C0,  // white, black, red, blue, light grey
        0x800000, 0x008000, 0x808000, 0x000080, 0x800080,  // the dark colours
        0x808080, 0x00FF00, 0xFFFF00, 0xFF00FF, 0x00FFFF,  // grey and the bright ones
    };
    for (size_t skip : {size_t{0}, size_t{14}}) {
        SCOPED_TRACE(skip ? "without file header" : "with file header");
        auto surface = DecodeDib(bytes.data() + skip, bytes.size() - skip);
        ASSERT_TRUE(surface.has_value());
        EXPECT_EQ(surface->width, 5);
        EXPECT_EQ(surface->height, 3);
        EXPECT_EQ(surface->pixels, expect);
    }
}

}  // namespace
