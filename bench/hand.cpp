#include "hand.h"

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

constexpr double Pi = 3.14159265358979323846;

// A smooth displacement of the unit box: a few long waves, so that neighbouring points move
// together and the letter's proportions change rather than its outline getting rough.
struct Wobble {
    struct Wave {
        double fu, fv, phase, ax, ay;
    };
    std::vector<Wave> waves;
    sets::Point operator()(sets::Point p) const {
        sets::Point out = p;
        for (const Wave& w : waves) {
            double s = std::sin(2 * Pi * (w.fu * p.x + w.fv * p.y) + w.phase);
            out.x += w.ax * s;
            out.y += w.ay * s;
        }
        return out;
    }
};

}  // namespace

Hand::Hand(uint64_t seed, HandRanges ranges) : random_(seed), ranges_(ranges) {}

double Hand::Uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random_);
}

Drawing Hand::Write(const sets::Way& way) {
    const double height = Uniform(ranges_.minHeight, ranges_.maxHeight);
    const double width = height * Uniform(ranges_.minWidth, ranges_.maxWidth);
    const double slant =
        std::tan(Uniform(ranges_.minSlantDegrees, ranges_.maxSlantDegrees) * Pi / 180);
    const double spacing = Uniform(ranges_.minSpacing, ranges_.maxSpacing);

    Wobble wobble;
    const double amplitude = Uniform(0, ranges_.maxWobble);
    for (int k = 0; k < 3; ++k) {
        wobble.waves.push_back({Uniform(-1.2, 1.2), Uniform(-1.2, 1.2), Uniform(0, 2 * Pi),
                                amplitude * Uniform(-1, 1) / 1.7,
                                amplitude * Uniform(-1, 1) / 1.7});
    }

    // The shape in pixels around the box's centre, before it is put somewhere in the zone.
    std::vector<std::vector<sets::Point>> shape;
    for (size_t s = 0; s < way.strokes.size(); ++s) {
        sets::Point shift{0, 0};
        if (s > 0) {
            shift = {Uniform(-1, 1) * ranges_.maxSecondStrokeShift,
                     Uniform(-1, 1) * ranges_.maxSecondStrokeShift};
        }
        std::vector<sets::Point> stroke;
        for (sets::Point p : way.strokes[s]) {
            sets::Point q = wobble(p);
            q.x += shift.x;
            q.y += shift.y;
            double y = (q.y - 0.5) * height;
            double x = (q.x - 0.5) * width - y * slant;
            stroke.push_back({x, y});
        }
        shape.push_back(std::move(stroke));
    }

    // The writer places the symbol's cell, not its ink: an apostrophe stays at the top of the
    // cell and a comma at its foot. Ink the wobble or slant pushes out of the cell counts too.
    double minX = -width / 2, maxX = width / 2, minY = -height / 2, maxY = height / 2;
    for (const auto& stroke : shape) {
        for (sets::Point p : stroke) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    }
    // A drawing larger than the zone is shrunk to fit, as a writer would keep inside the field.
    const double fit = std::min({1.0, (sets::FrameWidth - 3) / std::max(1.0, maxX - minX),
                                 (sets::FrameHeight - 3) / std::max(1.0, maxY - minY)});
    minX *= fit, maxX *= fit, minY *= fit, maxY *= fit;
    // Writers keep to the middle of the field more often than to its edges: the centre is the
    // mean of two uniform draws over the room left, a triangular spread.
    auto place = [&](double lo, double hi, double room) {
        double free = std::max(0.0, room - 1 - (hi - lo));
        double t = (Uniform(0, 1) + Uniform(0, 1)) / 2;
        return 0.5 - lo + free * t;
    };
    const double dx = place(minX, maxX, sets::FrameWidth);
    const double dy = place(minY, maxY, sets::FrameHeight);

    Drawing drawing;
    for (auto& stroke : shape) {
        for (sets::Point& p : stroke) p = {p.x * fit + dx, p.y * fit + dy};
        // A pen that lands or lifts while still moving leaves a short flick in any direction.
        if (stroke.size() > 1) {
            auto flick = [&](sets::Point from) {
                double angle = Uniform(0, 2 * Pi), length = Uniform(1, ranges_.maxHook);
                return sets::Point{from.x + length * std::cos(angle),
                                   from.y + length * std::sin(angle)};
            };
            if (Uniform(0, 1) < ranges_.hookProbability)
                stroke.insert(stroke.begin(), flick(stroke.front()));
            if (Uniform(0, 1) < ranges_.hookProbability) stroke.push_back(flick(stroke.back()));
        }
        std::vector<sets::IntPoint> samples;
        if (stroke.size() == 1) {
            // A tap: the pen-down point, and perhaps a sample or two at the same place.
            samples = sets::PenSamples(stroke, spacing);
            if (Uniform(0, 1) >= ranges_.tapWithoutMoveProbability) {
                samples.push_back(samples.back());
                if (Uniform(0, 1) < 0.5)
                    samples.push_back({samples.back().x + 1, samples.back().y});
            }
        } else {
            samples = sets::PenSamples(stroke, spacing);
            for (size_t i = 1; i + 1 < samples.size(); ++i) {
                if (Uniform(0, 1) < ranges_.jitterProbability) {
                    samples[i].x += Uniform(0, 1) < 0.5 ? -1 : 1;
                }
                if (Uniform(0, 1) < ranges_.jitterProbability) {
                    samples[i].y += Uniform(0, 1) < 0.5 ? -1 : 1;
                }
            }
        }
        for (sets::IntPoint& p : samples) {
            p.x = std::clamp(p.x, 0, sets::FrameWidth - 1);
            p.y = std::clamp(p.y, 0, sets::FrameHeight - 1);
        }
        drawing.strokes.push_back(std::move(samples));
    }
    return drawing;
}

}  // namespace bench
