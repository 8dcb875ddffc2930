// Scores and the candidate list through the exports: the limits that reject a prototype, the
// terms of the score, the stroke-count rules and the order of the list.
#include <gtest/gtest.h>

#include <string>

#include "engine_driver.h"

namespace trov_test {
namespace {

// One prototype of symbol 'p' drawn through `prototype`, then the query drawn through `query`:
// the score of the match, or -1 when the prototype was not listed.
int32_t score_of(const std::vector<Pt>& prototype, const std::vector<Pt>& query) {
    Recognizer r;
    r.learn(u'p', prototype);
    r.draw(query);
    const Match m = r.match();
    return m.count == 0 ? -1 : m.records[0].score;
}

// Builds a data file holding the given prototype lines (each "symbol flags count strokes...").
std::string file_with(const std::vector<std::string>& prototypes) {
    std::string text = "# Charset\n7 81 80 84 32 49 46 49 0 0 0 ";
    for (const std::string& p : prototypes) {
        text += "\n# Character\n" + p;
    }
    return text;
}

// A stroke of a data file: a horizontal line of n steps at height y.
std::string line_stroke(int n, int y) {
    std::string s = "10 " + std::to_string(y) + " " + std::to_string(10 + n) + " " +
                    std::to_string(y) + " " + std::to_string(n) + " ";
    for (int i = 0; i < n; ++i) {
        s += "1 0 ";
    }
    return s;
}

constexpr int32_t not_listed = -1;

TEST(Score, TermsAndLimitsOfAStrokePair) {
    struct Case {
        const char* name;
        std::vector<Pt> prototype;
        std::vector<Pt> query;
        int32_t score;
    } cases[] = {
        {"identical strokes", line_right(10, 10, 20), line_right(10, 10, 20), 1200},
        {"horizontal position is not compared", line_right(10, 10, 20), line_right(90, 10, 20),
         1200},
        {"taps anywhere within four pixels of height", {{10, 10}}, {{50, 14}}, 1200},
        // d0 = d1 = 7: 500 * ((7 - 5) + 2 * (7 - 4)).
        {"seven pixels lower", line_right(10, 10, 20), line_right(10, 17, 20), 5200},
        {"eighteen pixels lower is the last start height kept", line_right(10, 10, 20),
         line_right(10, 28, 20), 1200 + 500 * ((18 - 5) + 2 * (18 - 4))},
        {"nineteen pixels lower", line_right(10, 10, 20), line_right(10, 29, 20), not_listed},
        // Vertical lines of 20 and 40 steps from one start (ratio 1): g = 5, h = 2, f = 0 give
        // 65 * 22 = 1430, and the ends 20 pixels apart add 500 * (20 - 5).
        {"end twenty pixels off", {{10, 10}, {10, 30}}, {{10, 10}, {10, 50}}, 1430 + 7500},
        {"end twenty-one pixels off", {{10, 10}, {10, 30}}, {{10, 10}, {10, 51}}, not_listed},
        // Lengths 10 and 40: r = 42 / 12 = 3 is kept. g = 15, h = 3, f = 0 give
        // 75 * 23 = 1725, and the length term adds (3 - 1) * 5000.
        {"lengths 10 and 40", line_right(10, 10, 10), line_right(10, 10, 40), 1725 + 10000},
        {"lengths 40 and 10", line_right(10, 10, 40), line_right(10, 10, 10), 1725 + 10000},
        {"lengths 10 and 46: r = 48 / 12 = 4", line_right(10, 10, 10), line_right(10, 10, 46),
         not_listed},
        {"opposite directions", line_right(10, 10, 20), {{30, 10}, {10, 10}}, not_listed},
        {"a line against a tap", line_right(10, 10, 20), {{10, 10}}, not_listed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(score_of(c.prototype, c.query), c.score);
    }
}

// A prototype with more strokes than the query scores three times its first stroke's score,
// capped at the limit of the list, which the capped score itself stays within.
TEST(Score, MoreStrokesTripleTheScoreUpToTheCap) {
    struct Case {
        const char* name;
        std::vector<Pt> first_stroke;
        int32_t single_score;  // 0: known only to exceed a third of the cap
    } cases[] = {
        {"identical first stroke", line_right(10, 10, 20), 1200},
        {"first stroke seven pixels lower", line_right(10, 17, 20), 5200},
        {"first stroke scoring above a third of the cap", {{10, 10}, {30, 24}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recognizer one;
        one.learn(u'a', c.first_stroke);
        const std::string single_file = one.save();
        one.draw(line_right(10, 10, 20));
        const Match single = one.match();
        ASSERT_EQ(single.count, 1);
        const int32_t single_score = single.records[0].score;
        if (c.single_score == 0) {
            EXPECT_GT(3 * single_score, 200000);
        } else {
            EXPECT_EQ(single_score, c.single_score);
        }

        // The same prototype with a second stroke after its first.
        std::string double_file = single_file;
        const std::string count = "\n97 0 1 ";
        double_file.replace(double_file.find(count), count.size(), "\n97 0 2 ");
        double_file += line_stroke(20, 40);
        Recognizer two;
        two.load(double_file);
        two.draw(line_right(10, 10, 20));
        const Match multi = two.match();
        ASSERT_EQ(multi.count, 1);
        EXPECT_EQ(multi.records[0].score, std::min(3 * single_score, 200000));
    }
}

TEST(Candidates, StrokeCountsFlagsAndDuplicates) {
    const std::string line = line_stroke(20, 10);
    const std::string other = line_stroke(20, 20);
    struct Case {
        const char* name;
        std::vector<std::string> prototypes;
        std::vector<std::pair<char16_t, int32_t>> expected;  // (code, score), best first
    } cases[] = {
        {"flags with the bit of 2 never match",
         {"97 2 1 " + line, "98 3 1 " + line, "99 1 1 " + line, "100 253 1 " + line},
         {{u'c', 1200}, {u'd', 1200}}},
        {"a prototype without strokes is skipped", {"97 0 0 ", "98 0 1 " + line}, {{u'b', 1200}}},
        // The entry of 'a' is made by its first prototype (5200) and keeps its place ahead of
        // 'b' when its second prototype lowers it to 1200.
        {"one entry per symbol with the lowest score",
         {"97 0 1 " + line_stroke(20, 17), "98 0 1 " + line, "97 0 1 " + line},
         {{u'a', 1200}, {u'b', 1200}}},
        {"one entry per stroke count",
         {"97 0 2 " + line + other, "97 0 1 " + line},
         {{u'a', 1200}, {u'a', 3600}}},
        {"equal scores keep charset order",
         {"99 0 1 " + line, "97 0 1 " + line_stroke(20, 17), "98 0 1 " + line},
         {{u'c', 1200}, {u'b', 1200}, {u'a', 5200}}},
        {"a prototype with fewer strokes than the query never arises, but one with none is "
         "listed nowhere",
         {"97 0 0 ", "97 0 0 "},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recognizer r;
        r.load(file_with(c.prototypes));
        r.draw(line_right(10, 10, 20));
        const Match m = r.match();
        ASSERT_EQ(m.count, static_cast<int32_t>(c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(m.records[i].code, c.expected[i].first) << i;
            EXPECT_EQ(m.records[i].score, c.expected[i].second) << i;
        }
    }
}

// Shapes drawn by one hand and written again by another: shifted, resized a little and with a
// wobble. The best candidate is the shape meant.
TEST(Recognition, DrawnShapesFindTheirPrototypes) {
    const std::vector<std::pair<char16_t, std::vector<Pt>>> taught = {
        {u'l', {{50, 10}, {50, 40}}},
        {u'-', {{30, 25}, {70, 25}}},
        {u'v', {{30, 10}, {45, 40}, {60, 10}}},
        {u'z', {{30, 10}, {60, 10}, {30, 40}, {60, 40}}},
        {u'o',
         {{50, 10},
          {38, 14},
          {32, 25},
          {38, 36},
          {50, 40},
          {62, 36},
          {68, 25},
          {62, 14},
          {50, 11}}},
        {u'c', {{65, 14}, {50, 10}, {36, 16}, {32, 25}, {36, 34}, {50, 40}, {65, 36}}},
        {u'L', {{35, 10}, {35, 40}, {60, 40}}},
    };
    const std::vector<std::pair<char16_t, std::vector<Pt>>> written = {
        {u'l', {{120, 12}, {121, 26}, {119, 43}}},
        {u'-', {{100, 26}, {118, 24}, {137, 26}}},
        {u'v', {{102, 11}, {116, 38}, {129, 12}}},
        {u'z', {{100, 12}, {128, 11}, {101, 39}, {131, 41}}},
        {u'o',
         {{120, 11},
          {107, 15},
          {102, 26},
          {109, 37},
          {121, 41},
          {133, 36},
          {137, 24},
          {131, 13},
          {121, 12}}},
        {u'c', {{134, 15}, {120, 11}, {105, 17}, {102, 26}, {106, 35}, {119, 41}, {133, 36}}},
        {u'L', {{104, 11}, {105, 41}, {128, 40}}},
    };
    Recognizer r;
    for (const auto& [code, points] : taught) {
        r.learn(code, points);
    }
    for (const auto& [code, points] : written) {
        SCOPED_TRACE(std::string(1, static_cast<char>(code)));
        r.draw(points);
        const Match m = r.match();
        ASSERT_GE(m.count, 1);
        EXPECT_EQ(m.records[0].code, code);
    }
}

}  // namespace
}  // namespace trov_test
