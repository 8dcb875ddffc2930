#include "outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace handwriting {
namespace {

constexpr double Step = 1.0;  // design units between samples, well under a pixel when written

double Distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Samples of a curve given as a function of t in [0, 1], spaced by about Step; the chord length
// of a coarse pass sets the count.
template <typename Curve, typename Sink>
void SampleCurve(Curve curve, double roughLength, Sink add) {
    const int n = std::max(1, static_cast<int>(std::ceil(roughLength / Step)));
    for (int i = 1; i <= n; ++i) add(curve(double(i) / n));
}

}  // namespace

void Outline::Add(Point p) {
    if (points_.empty() || Distance(points_.back(), p) > 1e-9) points_.push_back(p);
}

void Outline::MoveTo(Point p) {
    points_.clear();
    points_.push_back(p);
}

void Outline::LineTo(Point p) {
    const Point a = points_.back();
    SampleCurve(
        [&](double t) {
            return Point{a.x + (p.x - a.x) * t, a.y + (p.y - a.y) * t};
        },
        Distance(a, p), [this](Point q) { Add(q); });
}

void Outline::QuadTo(Point c, Point p) {
    const Point a = points_.back();
    SampleCurve(
        [&](double t) {
            const double u = 1 - t;
            return Point{u * u * a.x + 2 * u * t * c.x + t * t * p.x,
                         u * u * a.y + 2 * u * t * c.y + t * t * p.y};
        },
        Distance(a, c) + Distance(c, p), [this](Point q) { Add(q); });
}

void Outline::CubicTo(Point c1, Point c2, Point p) {
    const Point a = points_.back();
    SampleCurve(
        [&](double t) {
            const double u = 1 - t;
            const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
            return Point{b0 * a.x + b1 * c1.x + b2 * c2.x + b3 * p.x,
                         b0 * a.y + b1 * c1.y + b2 * c2.y + b3 * p.y};
        },
        Distance(a, c1) + Distance(c1, c2) + Distance(c2, p), [this](Point q) { Add(q); });
}

void Outline::ArcTo(Point centre, double rx, double ry, double from, double to) {
    const double radians = std::numbers::pi / 180;
    auto at = [&](double degrees) {
        return Point{centre.x + rx * std::cos(degrees * radians),
                     centre.y + ry * std::sin(degrees * radians)};
    };
    if (points_.empty())
        points_.push_back(at(from));
    else
        LineTo(at(from));
    const double length = std::abs(to - from) * radians * std::max(rx, ry);
    SampleCurve([&](double t) { return at(from + (to - from) * t); }, length,
                [this](Point q) { Add(q); });
}

}  // namespace handwriting
