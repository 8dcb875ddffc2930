// Memory surfaces, the DCs that draw on them and their PNG encoding: the drawing area's contract
// with the windows area, and drawing without a window for tests, the device and the tools
// (never product code).
//
// The windows area owns one Surface per top-level window (and the screen it composes); it hands
// out DCs over them with CreateSurfaceDC and frees them with ReleaseSurfaceDC. A surface must
// outlive every DC made over it and must not be resized while one is open.
#pragma once

#include <platform/wintypes.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::gdi {

// Pixels are 0x00RRGGBB, row-major, width * height of them.
struct Surface {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// A DC drawing on target: origin is where the window's (0, 0) lies in the surface; clip is in
// surface coordinates (cut to the surface's bounds). Defaults as any new DC: black pen, white
// brush, system font, black text on an opaque white background.
PLATFORM_API HDC CreateSurfaceDC(Surface& target, POINT origin, RECT clip);
// Frees a surface DC; what is still selected into it is simply deselected.
PLATFORM_API void ReleaseSurfaceDC(HDC dc);
// Fills rect (surface coordinates, cut to the bounds) with rgb (0x00RRGGBB).
PLATFORM_API void FillSurfaceRect(Surface& target, RECT rect, uint32_t rgb);
// PNG of the surface (8-bit RGB); empty for an empty surface or an encoder failure.
PLATFORM_API std::vector<uint8_t> EncodePng(const Surface& surface);

// A PNG of width by height pixels (each from 1 to 2^31 - 1) encoded band by band, so that only
// one band's pixels and the compressed bytes are ever in memory: Append bands of the full width,
// from the top, until height rows are in; Finish then gives the bytes. Finish is empty when the
// rows did not add up to height or the encoder failed (a band of another width fails it).
class PLATFORM_API PngEncoder {
  public:
    PngEncoder(int width, int height);
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    bool Append(const Surface& band);
    std::vector<uint8_t> Finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};
// Writes EncodePng's bytes to a host path; false if encoding or writing failed.
PLATFORM_API bool SavePng(const Surface& surface, const std::string& path);

}  // namespace platform::gdi
