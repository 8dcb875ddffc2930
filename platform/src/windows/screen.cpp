// The screen: the background, then each visible top-level window's surface, back to front.
#include <platform/control/screen.h>

#include <algorithm>

#include "paint.h"
#include "window_system.h"

using namespace platform::windows;

namespace {

platform::gdi::Surface Compose() {
    platform::gdi::Surface screen = *BackgroundSurface();
    auto& order = System().top_levels;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Window* w = *it;
        if (!(w->style & WS_VISIBLE) || !w->surface) continue;
        const platform::gdi::Surface& s = *w->surface;
        int x0 = std::max<int>(w->rect.left, 0);
        int x1 = std::min<int>(w->rect.left + s.width, screen.width);
        int y0 = std::max<int>(w->rect.top, 0);
        int y1 = std::min<int>(w->rect.top + s.height, screen.height);
        if (x1 <= x0) continue;  // wholly beside the screen
        for (int y = y0; y < y1; ++y) {
            const uint32_t* from =
                &s.pixels[size_t(y - w->rect.top) * s.width + (x0 - w->rect.left)];
            std::copy(from, from + (x1 - x0), &screen.pixels[size_t(y) * screen.width + x0]);
        }
    }
    return screen;
}

}  // namespace

namespace platform::control {

std::vector<uint32_t> ScreenPixels() {
    return Compose().pixels;
}

// One pixel without composing the whole screen: the frontmost window there, or the background.
uint32_t ScreenPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) return ScreenBackground;
    for (const Window* w : System().top_levels) {
        if (!(w->style & WS_VISIBLE) || !w->surface) continue;
        const platform::gdi::Surface& s = *w->surface;
        int sx = x - w->rect.left, sy = y - w->rect.top;
        if (sx >= 0 && sy >= 0 && sx < s.width && sy < s.height) {
            return s.pixels[size_t(sy) * s.width + sx];
        }
    }
    const platform::gdi::Surface& background = *BackgroundSurface();
    return background.pixels[size_t(y) * background.width + x];
}

std::vector<uint8_t> ScreenPng() {
    return gdi::EncodePng(Compose());
}

bool SaveScreenPng(const std::string& host_path) {
    return gdi::SavePng(Compose(), host_path);
}

}  // namespace platform::control
