#include "writer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace handwriting {
namespace {

constexpr double Degrees = std::numbers::pi / 180;
constexpr double Margin = 2;  // pixels kept free at the field's edges

// How one writer distorts the shape's design: proportions, a gentle wave through the whole
// letter (no two people draw a curve alike), the slant and a small tilt of the line.
struct Writer {
    double bodyTop = 50;
    bool letters = true;
    double ascender = 1, descender = 1, width = 1;
    double waveAmplitude = 0;
    double waveDirection[2][2] = {};  // unit vectors of the two waves
    double waveLength[2] = {100, 100};
    double wavePhase[2] = {};
    double slant = 0, tilt = 0;
    Point secondStrokeShift;

    explicit Writer(const ShapeSet& set, Random& r) {
        bodyTop = set.bodyTop;
        letters = set.zone == Zone::Letters;
        ascender = r.Uniform(0.78, 1.12);
        descender = r.Uniform(0.72, 1.12);
        width = r.Uniform(0.78, 1.25);
        waveAmplitude = r.Uniform(0, 4.5);
        for (int k = 0; k < 2; ++k) {
            const double angle = r.Uniform(0, 2 * std::numbers::pi);
            waveDirection[k][0] = std::cos(angle);
            waveDirection[k][1] = std::sin(angle);
            waveLength[k] = r.Uniform(60, 150);
            wavePhase[k] = r.Uniform(0, 2 * std::numbers::pi);
        }
        slant = std::clamp(r.Normal(set.slant, 6), -25.0, 40.0) * Degrees;
        tilt = r.Normal(0, 3) * Degrees;
        secondStrokeShift = {r.Normal(0, 4), r.Normal(0, 4)};
    }

    Point Apply(Point p, size_t stroke) const {
        if (letters) {
            if (p.y > bodyTop) p.y = bodyTop + (p.y - bodyTop) * ascender;
            if (p.y < 0) p.y *= descender;
        }
        p.x *= width;
        double dx = 0, dy = 0;
        for (int k = 0; k < 2; ++k) {
            const double along = p.x * waveDirection[k][0] + p.y * waveDirection[k][1];
            const double wave =
                waveAmplitude *
                std::sin(2 * std::numbers::pi * along / waveLength[k] + wavePhase[k]);
            dx += wave * -waveDirection[k][1];
            dy += wave * waveDirection[k][0];
        }
        p.x += dx;
        p.y += dy;
        if (stroke > 0) {
            p.x += secondStrokeShift.x;
            p.y += secondStrokeShift.y;
        }
        p.x += p.y * std::tan(slant);
        return {p.x * std::cos(tilt) - p.y * std::sin(tilt),
                p.x * std::sin(tilt) + p.y * std::cos(tilt)};
    }
};

struct Box {
    double left = std::numeric_limits<double>::max(), top = left;
    double right = -left, bottom = -left;
    void Add(Point p) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
};

// The writer's size: how tall the letters' body (or a digit) comes out in pixels.
double PixelsPerUnit(const ShapeSet& set, Random& r) {
    if (set.zone == Zone::Letters) return r.Uniform(18, 38) / set.bodyTop;
    return r.Uniform(30, 66) / 100;
}

// A place in the free room, more often near its middle (the sum of two uniform draws).
double Place(double room, Random& r) {
    return room * (r.Unit() + r.Unit()) / 2;
}

// The pen's samples along a stroke in pixels: the pen starts and ends slowly, slows in turns,
// and each sample wavers a little.
PenStroke Sample(const std::vector<Point>& path, double topSpeed, double tremor, Random& r) {
    PenStroke out;
    auto add = [&](Point p) {
        PenPoint q{static_cast<int>(std::lround(p.x + r.Normal(0, tremor))),
                   static_cast<int>(std::lround(p.y + r.Normal(0, tremor)))};
        if (out.empty() || out.back().x != q.x || out.back().y != q.y) out.push_back(q);
    };
    if (path.size() == 1) {
        // A dot: the pen-down point, and often a pixel or two of movement before it lifts.
        add(path[0]);
        for (int n = static_cast<int>(r.Uniform(0, 3)); n > 0; --n)
            add({path[0].x + r.Uniform(-1.5, 1.5), path[0].y + r.Uniform(-1.5, 1.5)});
        return out;
    }
    std::vector<double> along(path.size(), 0);
    std::vector<double> turn(path.size(), 0);
    for (size_t i = 1; i < path.size(); ++i)
        along[i] = along[i - 1] + std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    // Turning over about three pixels either side of each point.
    for (size_t i = 0; i < path.size(); ++i) {
        size_t a = i, b = i;
        while (a > 0 && along[i] - along[a] < 3) --a;
        while (b + 1 < path.size() && along[b] - along[i] < 3) ++b;
        if (a == i || b == i) continue;
        const double h1 = std::atan2(path[i].y - path[a].y, path[i].x - path[a].x);
        const double h2 = std::atan2(path[b].y - path[i].y, path[b].x - path[i].x);
        turn[i] = std::abs(std::remainder(h2 - h1, 2 * std::numbers::pi));
    }
    const double length = along.back();
    add(path[0]);
    size_t i = 0;
    for (double s = 0;;) {
        while (i + 1 < path.size() && along[i + 1] < s) ++i;
        const double ease =
            0.3 + 0.7 * std::sin(std::numbers::pi * std::clamp(s / length, 0.0, 1.0));
        const double speed = std::max(0.6, topSpeed * ease / (1 + 1.5 * turn[i]));
        s += speed;
        if (s >= length) break;
        while (i + 1 < path.size() && along[i + 1] < s) ++i;
        const double t = (s - along[i]) / std::max(1e-9, along[i + 1] - along[i]);
        add({path[i].x + (path[i + 1].x - path[i].x) * t,
             path[i].y + (path[i + 1].y - path[i].y) * t});
    }
    add(path.back());
    return out;
}

// A short flick where the pen lands or lifts, as many writers leave one.
void AddHook(std::vector<Point>& path, bool atStart, Random& r) {
    const double angle = r.Uniform(0, 2 * std::numbers::pi);
    const double length = r.Uniform(1.5, 4);
    const Point end = atStart ? path.front() : path.back();
    std::vector<Point> hook;
    for (int k = 3; k >= 1; --k)
        hook.push_back(
            {end.x + std::cos(angle) * length * k / 3, end.y + std::sin(angle) * length * k / 3});
    if (atStart)
        path.insert(path.begin(), hook.begin(), hook.end());
    else
        path.insert(path.end(), hook.rbegin(), hook.rend());
}

}  // namespace

Drawing WriteShape(const ShapeSet& set, const Shape& shape, Random& r) {
    const Writer writer(set, r);
    std::vector<std::vector<Point>> strokes;
    Box box;
    for (size_t s = 0; s < shape.strokes.size(); ++s) {
        std::vector<Point> path;
        for (Point p : shape.strokes[s]) {
            const Point q = writer.Apply(p, s);
            path.push_back({q.x, -q.y});  // pixels grow downward
            box.Add(path.back());
        }
        strokes.push_back(std::move(path));
    }
    const double fieldWidth = ZoneWidth(set.zone) - 1 - 2 * Margin;
    const double fieldHeight = ZoneHeight - 1 - 2 * Margin;
    const double w = std::max(1e-9, box.right - box.left), h = std::max(1e-9, box.bottom - box.top);
    const double scale = std::min({PixelsPerUnit(set, r), fieldWidth / w, fieldHeight / h});
    const double left = Margin + Place(fieldWidth - w * scale, r);
    const double top = Margin + Place(fieldHeight - h * scale, r);
    const double topSpeed = r.Uniform(1.0, 5.5);
    const double tremor = r.Uniform(0.15, 0.45);

    Drawing drawing;
    drawing.symbol = shape.symbol;
    for (auto& path : strokes) {
        for (Point& p : path) p = {left + (p.x - box.left) * scale, top + (p.y - box.top) * scale};
        if (path.size() > 1) {
            if (r.Chance(0.2)) AddHook(path, true, r);
            if (r.Chance(0.15)) AddHook(path, false, r);
        }
        PenStroke pen = Sample(path, topSpeed, tremor, r);
        for (PenPoint& p : pen) {
            p.x = std::clamp(p.x, 0, ZoneWidth(set.zone) - 1);
            p.y = std::clamp(p.y, 0, ZoneHeight - 1);
        }
        drawing.strokes.push_back(std::move(pen));
    }
    return drawing;
}

std::vector<Drawing> WriteTestBase(const ShapeSet& set, int perSymbol, uint64_t seed) {
    std::vector<Drawing> base;
    for (char16_t symbol : set.symbols) {
        std::vector<const Shape*> hands;
        for (const Shape& s : set.shapes)
            if (s.symbol == symbol) hands.insert(hands.end(), s.weight, &s);
        if (hands.empty()) continue;
        for (int i = 0; i < perSymbol; ++i) {
            Random r(MixSeed(seed, symbol, i));
            base.push_back(WriteShape(set, *hands[i % hands.size()], r));
        }
    }
    return base;
}

}  // namespace handwriting
