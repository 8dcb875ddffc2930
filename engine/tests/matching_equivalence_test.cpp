// The engine's candidate lists against the reference scoring on random charsets and random pen
// strokes, score for score and in the same order; the seeds are fixed, so a failure repeats.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "match_cross_check.h"

namespace trov {
namespace {

using cross_check::Pen_point;

// Pen-like strokes: each family is a few control points, and a sample of it is drawn through
// them moved, resized and shaken a little, with the pen's samples a few pixels apart. Samples of
// one family often pass every limit against each other; of different families, some limits.
class Writer {
  public:
    explicit Writer(uint32_t seed) : random_(seed) {
        for (int f = 0; f < 12; ++f) {
            std::vector<Pen_point> family;
            const int points = between(2, 6);
            for (int i = 0; i < points; ++i) {
                family.push_back({between(0, 40), between(0, 40)});
            }
            families_.push_back(family);
        }
    }

    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    std::vector<Pen_point> sample() {
        const std::vector<Pen_point>& family = families_[between(0, 11)];
        const double scale = between(80, 120) / 100.0;
        const int dx = between(0, 60);
        const int dy = between(5, 15);
        std::vector<Pen_point> points;
        for (std::size_t i = 0; i + 1 < family.size() || i == 0; ++i) {
            const Pen_point a = family[i];
            const Pen_point b = family[std::min(i + 1, family.size() - 1)];
            const int pieces = between(1, 8);
            for (int k = 0; k < pieces; ++k) {
                const double t = static_cast<double>(k) / pieces;
                points.push_back(
                    {dx + static_cast<int>(scale * (a.x + t * (b.x - a.x))) + between(-1, 1),
                     dy + static_cast<int>(scale * (a.y + t * (b.y - a.y))) + between(-1, 1)});
            }
        }
        const Pen_point last = family.back();
        points.push_back(
            {dx + static_cast<int>(scale * last.x), dy + static_cast<int>(scale * last.y)});
        return points;
    }

    // Any steps at all, as a data file may hold them.
    Stroke wild_stroke() {
        Stroke s;
        s.first_x = between(-50, 100);
        s.first_y = between(-5, 60);
        s.last_x = between(-50, 100);
        s.last_y = between(-5, 60);
        const int n = between(0, 3) == 0 ? between(0, 8) : between(0, 120);
        for (int i = 0; i < n; ++i) {
            s.steps.push_back(
                {static_cast<int8_t>(between(-128, 127)), static_cast<int8_t>(between(-128, 127))});
        }
        return s;
    }

    Character_prototype prototype() {
        Character_prototype p;
        p.symbol = between(0, 3) == 0 ? between(-70000, 70000) : u'a' + between(0, 9);
        const int flag_kind = between(0, 5);
        p.flags = flag_kind == 0 ? 2 : flag_kind == 1 ? static_cast<uint32_t>(between(0, 255)) : 0;
        const int strokes = between(0, 9) == 0 ? 0 : between(0, 4) == 0 ? between(2, 3) : 1;
        for (int i = 0; i < strokes; ++i) {
            p.strokes.push_back(between(0, 4) == 0 ? wild_stroke()
                                                   : cross_check::stroke_from_points(sample()));
        }
        return p;
    }

  private:
    std::mt19937 random_;
    std::vector<std::vector<Pen_point>> families_;
};

struct Tally {
    int candidates = 0;
    int below_ten_thousand = 0;
};

void check_queries(Charset& charset, Writer& writer, Tally& tally) {
    for (int q = 0; q < 40; ++q) {
        // Pen strokes, and now and then a prototype's own stroke or one of any steps.
        Stroke query = cross_check::stroke_from_points(writer.sample());
        if (q % 8 == 7) {
            query = writer.wild_stroke();
        } else if (q % 8 == 6 && !charset.prototypes().empty()) {
            const Character_prototype& p = charset.prototypes()[writer.between(
                0, static_cast<int>(charset.prototypes().size()) - 1)];
            if (!p.strokes.empty()) {
                query = p.strokes.front();
            }
        }
        // Twice: the second match reads the prototype profiles the first one kept.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE("query " + std::to_string(q) + ", pass " + std::to_string(pass));
            ASSERT_EQ(cross_check::compare_matches(charset, query), "");
        }
        for (const Match_entry& e : charset.find_matches(query)) {
            ++tally.candidates;
            tally.below_ten_thousand += e.score < 10000;
        }
    }
}

TEST(MatchingEquivalence, RandomPrototypesAndPenStrokes) {
    Tally tally;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Writer writer(seed);
        Charset charset;
        const int size = writer.between(0, 200);
        for (int i = 0; i < size; ++i) {
            charset.add_prototype(writer.prototype());
        }
        check_queries(charset, writer, tally);
        // Prototypes added after matches have begun join the scan.
        for (int i = 0; i < 20; ++i) {
            charset.add_prototype(writer.prototype());
        }
        check_queries(charset, writer, tally);
    }
    // The comparisons reached real candidate lists, good matches among them.
    EXPECT_GT(tally.candidates, 5000);
    EXPECT_GT(tally.below_ten_thousand, 500);
}

// Data files of random numbers in the writer's layout, some far out of range, and of random
// bytes: whatever the reader makes of them is matched alike.
TEST(MatchingEquivalence, RandomFiles) {
    std::mt19937 random(7);
    const auto between = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    const auto number = [&] {
        switch (between(0, 5)) {
            case 0:
                return std::to_string(between(-2147483647, 2147483647));
            case 1:
                return std::to_string(between(-300, 300));
            default:
                return std::to_string(between(-3, 40));
        }
    };
    Writer writer(99);
    Tally tally;
    for (int file = 0; file < 60; ++file) {
        SCOPED_TRACE("file " + std::to_string(file));
        std::string text = "# Charset\n7 81 80 84 32 49 46 49 0 0 0 ";
        if (file % 10 == 9) {
            for (int i = 0; i < 3000; ++i) {
                text += static_cast<char>(between(0, 255));
            }
        } else {
            for (int p = between(0, 80); p > 0; --p) {
                text += std::to_string(u'a' + between(0, 5)) + " " +
                        (between(0, 9) == 0 ? number() : "0") + " " +
                        std::to_string(between(0, 9) == 0 ? between(0, 3) : 1) + " ";
                // Pen strokes as the writer saves them, a number here and there replaced.
                const auto field = [&](int32_t value) {
                    return (between(0, 40) == 0 ? number() : std::to_string(value)) + " ";
                };
                const int strokes = between(1, 2);
                for (int s = 0; s < strokes; ++s) {
                    const Stroke stroke = cross_check::stroke_from_points(writer.sample());
                    text += field(stroke.first_x) + field(stroke.first_y) + field(stroke.last_x) +
                            field(stroke.last_y) + field(static_cast<int32_t>(stroke.steps.size()));
                    for (const Step& step : stroke.steps) {
                        text += field(step.dx) + field(step.dy);
                    }
                }
            }
        }
        Charset charset;
        cross_check::load_text(charset, text);
        check_queries(charset, writer, tally);
    }
    EXPECT_GT(tally.candidates, 300);
}

}  // namespace
}  // namespace trov
