// PNG encoding of surfaces, read back with libpng's own decoder.
#include <gtest/gtest.h>
#include <platform/control/surface.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using platform::gdi::EncodePng;
using platform::gdi::SavePng;
using platform::gdi::Surface;

// Decodes PNG bytes to 0x00RRGGBB pixels; false when libpng refuses them.
bool Decode(const std::vector<uint8_t>& bytes, Surface& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.clear();
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        out.pixels.push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
    }
    return true;
}

TEST(Png, EncodesTheExactPixels) {
    const Surface cases[] = {
        {3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFFFFFF, 0x323232}},
        {1, 1, {0xABCDEF}},
        {240, 1, std::vector<uint32_t>(240, 0x808080)},
    };
    for (const Surface& surface : cases) {
        SCOPED_TRACE(testing::Message() << surface.width << "x" << surface.height);
        std::vector<uint8_t> bytes = EncodePng(surface);
        ASSERT_GT(bytes.size(), 8u);
        Surface back;
        ASSERT_TRUE(Decode(bytes, back));
        EXPECT_EQ(back.width, surface.width);
        EXPECT_EQ(back.height, surface.height);
        EXPECT_EQ(back.pixels, surface.pixels);
    }
}

TEST(Png, RefusesSurfacesThatAreNotWhole) {
    EXPECT_TRUE(EncodePng(Surface{}).empty());
    EXPECT_TRUE(EncodePng(Surface{4, 4, std::vector<uint32_t>(3, 0)}).empty());
}

TEST(Png, BandsMakeOnePictureWhenTheyAddUpToItsHeight) {
    Surface top{2, 1, {0x010203, 0x040506}}, bottom{2, 2, {0x0A0B0C, 0, 0xFFFFFF, 0x7F7F7F}};
    platform::gdi::PngEncoder whole(2, 3);
    ASSERT_TRUE(whole.Append(top));
    ASSERT_TRUE(whole.Append(bottom));
    Surface back;
    ASSERT_TRUE(Decode(whole.Finish(), back));
    EXPECT_EQ(back.pixels,
              (std::vector<uint32_t>{0x010203, 0x040506, 0x0A0B0C, 0, 0xFFFFFF, 0x7F7F7F}));

    platform::gdi::PngEncoder shortOfRows(2, 4), wrongWidth(3, 1), tooMany(2, 1);
    shortOfRows.Append(top);
    EXPECT_TRUE(shortOfRows.Finish().empty());
    EXPECT_FALSE(wrongWidth.Append(top));
    EXPECT_TRUE(wrongWidth.Finish().empty());
    EXPECT_FALSE(tooMany.Append(bottom));
    EXPECT_TRUE(tooMany.Finish().empty());
}

// libpng stops at a million rows unless told otherwise; a contact sheet of 200,000 drawings
// has two million.
TEST(Png, PicturesTallerThanAMillionRowsAreEncoded) {
    constexpr int Rows = 1'000'001, Band = 1000;
    platform::gdi::PngEncoder encoder(1, Rows);
    Surface band{1, Band, std::vector<uint32_t>(Band, 0xFFFFFF)};
    for (int done = 0; done < Rows; done += band.height) {
        if (Rows - done < Band) band = Surface{1, Rows - done, std::vector<uint32_t>(Rows - done)};
        ASSERT_TRUE(encoder.Append(band));
    }
    const std::vector<uint8_t> png = encoder.Finish();
    ASSERT_GT(png.size(), 24u);
    const uint32_t height = uint32_t(png[20]) << 24 | uint32_t(png[21]) << 16 |
                            uint32_t(png[22]) << 8 | uint32_t(png[23]);
    EXPECT_EQ(height, uint32_t(Rows));
}

TEST(Png, SavesTheSameBytesToAFile) {
    const Surface surface{2, 2, {1, 2, 3, 4}};
    auto folder = std::filesystem::temp_directory_path() / "velopis_gdi_png_test";
    std::filesystem::create_directories(folder);
    auto path = folder / "screen.png";
    ASSERT_TRUE(SavePng(surface, path.string()));
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> written((std::istreambuf_iterator<char>(file)),
                                 std::istreambuf_iterator<char>());
    EXPECT_EQ(written, EncodePng(surface));
    EXPECT_FALSE(SavePng(surface, (folder / "missing" / "screen.png").string()));
    EXPECT_FALSE(SavePng(Surface{}, path.string()));
    std::filesystem::remove_all(folder);
}

}  // namespace
