// The drawing area's contract with the windows area: surfaces and the DCs that draw on them.
//
// The windows area owns one Surface per top-level window (and the screen it composes); it hands
// out DCs over them with CreateSurfaceDC and frees them with ReleaseSurfaceDC. A surface must
// outlive every DC made over it and must not be resized while one is open.
#pragma once

#include <platform/wintypes.h>

#include <cstdint>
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
// Writes EncodePng's bytes to a host path; false if encoding or writing failed.
PLATFORM_API bool SavePng(const Surface& surface, const std::string& path);

}  // namespace platform::gdi
