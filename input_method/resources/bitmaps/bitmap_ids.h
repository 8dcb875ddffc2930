// The library's bitmap resources by number; resources/CMakeLists.txt compiles each file under
// the number read from here (velopis_header_constant), so the code and the library agree.
#pragma once

namespace bitmap_ids {
inline constexpr int Panel = 102;         // panel.bmp: the writing view over the keyboard view
inline constexpr int WideImages = 504;    // wide.bmp: the host's wide image list
inline constexpr int NarrowImages = 505;  // narrow.bmp: the host's narrow image list
}  // namespace bitmap_ids
