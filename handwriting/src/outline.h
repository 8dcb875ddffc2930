// Building a stroke from path segments: straight lines, quadratic and cubic Bézier curves and
// elliptical arcs, each sampled densely into the stroke's points.
#pragma once

#include "shape_set.h"

namespace handwriting {

class Outline {
  public:
    // Starts the stroke at p (the pen-down point).
    void MoveTo(Point p);
    void LineTo(Point p);
    void QuadTo(Point control, Point p);
    void CubicTo(Point control1, Point control2, Point p);
    // An arc of the ellipse around centre with radii rx, ry, from angle `from` to angle `to`
    // (degrees, counter-clockwise from the +x axis; `to` < `from` runs clockwise). A stroke that
    // begins with an arc starts at its first point; otherwise the pen runs straight to it first.
    void ArcTo(Point centre, double rx, double ry, double from, double to);

    bool Empty() const { return points_.empty(); }
    Point Last() const { return points_.back(); }
    Stroke Take() { return std::move(points_); }

  private:
    void Add(Point p);
    Stroke points_;
};

}  // namespace handwriting
