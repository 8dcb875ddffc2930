#include "recognition/panel_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recognition/drawing_recognition.h"

namespace {

using recognition::InkPoint;

int32_t AppendText(void* context, const uint8_t* data, uint32_t length) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), length);
    return static_cast<int32_t>(length);
}

// The text of a strokes file whose prototypes are the given drawings, each taught as one
// stroke the way training teaches a glyph.
std::string StrokesText(const std::vector<std::pair<WCHAR, std::vector<InkPoint>>>& drawings) {
    const recognition::Recognizer r = recognition::LoadRecognizer("");
    for (const auto& [symbol, points] : drawings) {
        int32_t begin = 0, end = 0;
        trov_get_sequence_id(r.get(), &begin);
        trov_pen_down(r.get());
        for (InkPoint p : points) {
            const int32_t xy[2] = {p.x, p.y};
            trov_pen_move(r.get(), xy, 1);
        }
        trov_pen_up(r.get());
        trov_get_sequence_id(r.get(), &end);
        Symbol_value value{};
        value.code = symbol;
        trov_add_symbol(r.get(), uint32_t(begin), uint32_t(end), value);
    }
    std::string text;
    trov_save_recognizer_data(r.get(), AppendText, &text);
    return text;
}

std::vector<InkPoint> Line(InkPoint from, InkPoint to, int steps = 20) {
    std::vector<InkPoint> points;
    for (int i = 0; i <= steps; ++i)
        points.push_back(
            {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    return points;
}

std::vector<InkPoint> Shifted(std::vector<InkPoint> points, int32_t dx, int32_t dy) {
    for (InkPoint& p : points) p.x += dx, p.y += dy;
    return points;
}

const std::vector<InkPoint> Down = Line({50, 10}, {50, 70});
const std::vector<InkPoint> Right = Line({10, 40}, {90, 40});

TEST(PanelFeed, ADrawingMatchesItsOwnPrototypeBestAndTheOtherAfter) {
    const recognition::Recognizer r =
        recognition::LoadRecognizer(StrokesText({{u'i', Down}, {u's', Right}}));
    const auto candidates = recognition::MatchDrawing(r.get(), Down);
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates[0].code, u'i');
    EXPECT_EQ(candidates[0].score, 1200);  // identical strokes
    for (size_t i = 1; i < candidates.size(); ++i)
        EXPECT_GE(candidates[i].score, candidates[0].score);
}

TEST(PanelFeed, CoordinatesAreCutToSixteenBitsAsThePenDeliversThem) {
    const struct {
        InkPoint in, out;
    } cases[] = {
        {{5, 7}, {5, 7}},
        {{65536 + 5, 7}, {5, 7}},
        {{5, -65536 + 7}, {5, 7}},
        {{32768, 0}, {-32768, 0}},
        {{-32769, 40000}, {32767, 40000 - 65536}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y);
        const InkPoint got = recognition::AsPenDelivers(c.in);
        EXPECT_EQ(got.x, c.out.x);
        EXPECT_EQ(got.y, c.out.y);
    }
    // A drawing beyond 16 bits is read as the engine reads the cut one.
    const recognition::Recognizer r = recognition::LoadRecognizer(StrokesText({{u'i', Down}}));
    const auto far = recognition::MatchDrawing(r.get(), Shifted(Down, 65536, -65536));
    ASSERT_FALSE(far.empty());
    EXPECT_EQ(far[0].code, u'i');
    EXPECT_EQ(far[0].score, 1200);
}

bool SamePoints(const std::vector<InkPoint>& a, const std::vector<InkPoint>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](InkPoint p, InkPoint q) { return p.x == q.x && p.y == q.y; });
}

TEST(PanelFeed, EachStrokeGivesTheRecognizersWhatThePanelGivesThem) {
    const InkPoint down{40, 20};
    const std::vector<InkPoint> moves = {{41, 21}, {42, 23}};
    const std::vector<InkPoint> before = {{10, 10}, {11, 12}};
    const struct {
        const char* name;
        bool continues;
        std::vector<InkPoint> moves;
        std::vector<InkPoint> set, gestures, later;
    } cases[] = {
        // The pen-down point of a new character is left out, but for a tap: there it is the dot.
        {"new character", false, moves, moves, moves, {}},
        {"tap beginning a character", false, {}, {down}, {down}, {}},
        {"second stroke", true, moves, {{10, 10}, {11, 12}, down, {41, 21}, {42, 23}},
         {{10, 10}, {11, 12}, {41, 21}, {42, 23}}, {down, {41, 21}, {42, 23}}},
        {"tap as second stroke", true, {}, {{10, 10}, {11, 12}, down}, before, {down}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const recognition::StrokeFeed feed =
            recognition::FeedStroke(c.continues, c.continues ? before : std::vector<InkPoint>{},
                                    down, c.moves);
        EXPECT_TRUE(SamePoints(feed.set, c.set));
        EXPECT_TRUE(SamePoints(feed.gestures, c.gestures));
        EXPECT_TRUE(SamePoints(feed.later, c.later));
    }
}

TEST(PanelFeed, DamagedOrEmptyStrokesTextGivesNoCandidate) {
    for (const std::string& text : {std::string(), std::string("QPT 1.1\n# nothing\n"),
                                    std::string("\x01\xff garbage 12 -3 x", 17)}) {
        SCOPED_TRACE(text);
        const recognition::Recognizer r = recognition::LoadRecognizer(text);
        EXPECT_TRUE(recognition::MatchDrawing(r.get(), Down).empty());
    }
}

TEST(DrawingRecognition, AGlyphIsFedInFileCoordinatesWithItsStrokesJoined) {
    // In memory, points lie in the edit dialog's client coordinates (frame corner at 10, 30).
    const GlyphEntry glyph[] = {{20, 40}, {21, 41}, GlyphSeparator, {30, 35}, GlyphEnd, {99, 99}};
    const auto points = recognition::GlyphDrawing(glyph);
    const InkPoint expected[] = {{10, 10}, {11, 11}, {20, 5}};
    ASSERT_EQ(points.size(), std::size(expected));
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[i].x, expected[i].x);
        EXPECT_EQ(points[i].y, expected[i].y);
    }
}

}  // namespace
