// PNG encoding of surfaces, for screenshots and the tools' pictures.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <limits>
#include <memory>

#include "platform/control/surface.h"

namespace platform::gdi {
namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void Flush(png_structp) {}

}  // namespace

struct PngEncoder::State {
    png_structp png = nullptr;
    png_infop info = nullptr;
    int width = 0, height = 0, rows = 0;
    bool failed = false;
    std::vector<uint8_t> out;
    std::vector<png_byte> row;  // one row converted at a time; outside the jump's reach
};

PngEncoder::PngEncoder(int width, int height) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.width = width;
    s.height = height;
    s.failed = width <= 0 || height <= 0;
    if (s.failed) return;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (s.png) s.info = png_create_info_struct(s.png);
    if (!s.png || !s.info) {
        s.failed = true;
        return;
    }
    s.row.resize(static_cast<size_t>(width) * 3);
    if (setjmp(png_jmpbuf(s.png))) {
        s.failed = true;
        return;
    }
    png_set_write_fn(s.png, &s.out, AppendBytes, Flush);
    // libpng's own default refuses sides above a million pixels; the format allows 2^31 - 1.
    png_set_user_limits(s.png, std::numeric_limits<int32_t>::max(),
                        std::numeric_limits<int32_t>::max());
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Frames are encoded while a person writes: fast compression matters more than size, and
    // the screen's flat areas compress well even so.
    png_set_compression_level(s.png, 1);
    png_set_filter(s.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(s.png, s.info);
}

PngEncoder::~PngEncoder() {
    if (state_->png) png_destroy_write_struct(&state_->png, state_->info ? &state_->info : nullptr);
}

bool PngEncoder::Append(const Surface& band) {
    State& s = *state_;
    if (s.failed || band.width != s.width || band.height <= 0 || band.height > s.height - s.rows ||
        band.pixels.size() != static_cast<size_t>(band.width) * band.height) {
        s.failed = true;
        return false;
    }
    if (setjmp(png_jmpbuf(s.png))) {
        s.failed = true;
        return false;
    }
    for (int y = 0; y < band.height; ++y) {
        const uint32_t* source = band.pixels.data() + static_cast<size_t>(y) * band.width;
        for (int x = 0; x < band.width; ++x) {
            s.row[x * 3] = static_cast<png_byte>(source[x] >> 16);
            s.row[x * 3 + 1] = static_cast<png_byte>(source[x] >> 8);
            s.row[x * 3 + 2] = static_cast<png_byte>(source[x]);
        }
        png_write_row(s.png, s.row.data());
    }
    s.rows += band.height;
    return true;
}

std::vector<uint8_t> PngEncoder::Finish() {
    State& s = *state_;
    if (s.failed || s.rows != s.height) return {};
    if (setjmp(png_jmpbuf(s.png))) return {};
    png_write_end(s.png, nullptr);
    s.failed = true;  // nothing more can be appended
    return std::move(s.out);
}

std::vector<uint8_t> EncodePng(const Surface& surface) {
    PngEncoder encoder(surface.width, surface.height);
    encoder.Append(surface);
    return encoder.Finish();
}

bool SavePng(const Surface& surface, const std::string& path) {
    std::vector<uint8_t> bytes = EncodePng(surface);
    if (bytes.empty()) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    return std::fclose(file.release()) == 0 && written;
}

}  // namespace platform::gdi
