// The one place where pixels are touched. A Painter takes a DC's origin and clip; each call
// translates logical coordinates, cuts them to the clip, returns if nothing is left, and only
// then writes. Nothing outside the clip (itself inside the target) is ever reached.
#pragma once

#include <algorithm>
#include <cstdint>

#include "objects.h"

namespace platform::gdi {

class Painter {
  public:
    explicit Painter(Dc& dc) : surface_(*dc.target), origin_(dc.origin) {
        clip_ = dc.clip;
        clip_.left = std::max<LONG>(clip_.left, 0);
        clip_.top = std::max<LONG>(clip_.top, 0);
        clip_.right = std::min<LONG>(clip_.right, surface_.width);
        clip_.bottom = std::min<LONG>(clip_.bottom, surface_.height);
        // A surface whose pixels do not match its size is drawn on nowhere.
        if (!Whole(surface_)) clip_ = RECT{0, 0, 0, 0};
    }

    static bool Whole(const Surface& s) {
        return s.width >= 0 && s.height >= 0 &&
               s.pixels.size() == static_cast<size_t>(s.width) * static_cast<size_t>(s.height);
    }

    // Narrows the clip to a logical rectangle.
    void ClipTo(RECT logical) {
        clip_.left = std::max<LONG>(clip_.left, logical.left + origin_.x);
        clip_.top = std::max<LONG>(clip_.top, logical.top + origin_.y);
        clip_.right = std::min<LONG>(clip_.right, logical.right + origin_.x);
        clip_.bottom = std::min<LONG>(clip_.bottom, logical.bottom + origin_.y);
    }

    bool Empty() const { return clip_.left >= clip_.right || clip_.top >= clip_.bottom; }

    // Calls fn(pixels, x, y, count) for each clipped row of the logical rectangle: pixels points
    // at the first pixel, (x, y) is its logical position, count pixels follow it.
    template <typename Fn>
    void ForEachRow(int64_t left, int64_t top, int64_t right, int64_t bottom, Fn fn) {
        int64_t l = std::max<int64_t>(left + origin_.x, clip_.left);
        int64_t t = std::max<int64_t>(top + origin_.y, clip_.top);
        int64_t r = std::min<int64_t>(right + origin_.x, clip_.right);
        int64_t b = std::min<int64_t>(bottom + origin_.y, clip_.bottom);
        if (l >= r || t >= b) return;
        for (int64_t y = t; y < b; ++y) {
            fn(surface_.pixels.data() + y * surface_.width + l, l - origin_.x, y - origin_.y,
               r - l);
        }
    }

    // Calls fn(pixel&) for each pixel of the logical rectangle left..right-1, top..bottom-1.
    template <typename Fn>
    void ForEach(int64_t left, int64_t top, int64_t right, int64_t bottom, Fn fn) {
        ForEachRow(left, top, right, bottom, [&](uint32_t* row, int64_t, int64_t, int64_t n) {
            for (int64_t i = 0; i < n; ++i) fn(row[i]);
        });
    }

    void Fill(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t rgb) {
        ForEach(left, top, right, bottom, [rgb](uint32_t& p) { p = rgb; });
    }

    void Plot(int64_t x, int64_t y, uint32_t rgb) { Fill(x, y, x + 1, y + 1, rgb); }

    // A pen's square footprint around (x, y).
    void Stamp(int64_t x, int64_t y, const Pen& pen) {
        if (pen.null()) return;
        int64_t before = (pen.width - 1) / 2;
        Fill(x - before, y - before, x - before + pen.width, y - before + pen.width, pen.rgb);
    }

    // The pixel at a logical point, or nullptr when it is clipped.
    uint32_t* At(int64_t x, int64_t y) {
        x += origin_.x;
        y += origin_.y;
        if (x < clip_.left || x >= clip_.right || y < clip_.top || y >= clip_.bottom) {
            return nullptr;
        }
        return &surface_.pixels[y * surface_.width + x];
    }

    // The clip in logical coordinates, widened by margin on every side: loops over shapes run
    // only over this, so huge coordinates cost nothing.
    struct Range {
        int64_t left, top, right, bottom;
    };
    Range LogicalClip(int64_t margin) const {
        return Range{clip_.left - origin_.x - margin, clip_.top - origin_.y - margin,
                     clip_.right - origin_.x + margin, clip_.bottom - origin_.y + margin};
    }

    POINT origin() const { return origin_; }
    RECT clip() const { return clip_; }  // target coordinates
    Surface& surface() { return surface_; }

  private:
    Surface& surface_;
    POINT origin_;
    RECT clip_;
};

}  // namespace platform::gdi
