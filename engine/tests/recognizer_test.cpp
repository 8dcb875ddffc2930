// The recognizer object through its exports: sequence ids, the pen state machine, the coordinate
// transform, argument checks and what a match reports.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine_driver.h"

namespace trov_test {
namespace {

TEST(SequenceIds, OneStrokeCountsThreeEventsAndReportsItsIds) {
    Recognizer r;
    EXPECT_EQ(r.sequence_id(), 0);
    const int32_t line[] = {10, 10, 30, 10};
    ASSERT_EQ(trov_pen_down(r.get()), TROV_OK);
    ASSERT_EQ(trov_pen_move(r.get(), line, 2), TROV_OK);  // two points, one event
    ASSERT_EQ(trov_pen_up(r.get()), TROV_OK);
    EXPECT_EQ(r.sequence_id(), 3);
    ASSERT_EQ(r.add_symbol({0, 3}, u'a'), TROV_OK);
    // A match of that stroke reports its own begin (after pen-down) and end (after pen-up).
    const Match m = r.match();
    ASSERT_EQ(m.count, 1);
    EXPECT_EQ(m.begin, 1);
    EXPECT_EQ(m.end, 3);
}

TEST(SequenceIds, EveryPenCallCountsOneEventWhateverItDoes) {
    Recognizer r;
    const int32_t points[] = {1, 1, 2, 2, 3, 3};
    struct Case {
        const char* call;
        int32_t (*run)(Trov_recognizer_impl*, const int32_t*);
    } cases[] = {
        {"pen_up with the pen up",
         [](Trov_recognizer_impl* rec, const int32_t*) { return trov_pen_up(rec); }},
        {"pen_move before any pen_down",
         [](Trov_recognizer_impl* rec, const int32_t* p) { return trov_pen_move(rec, p, 3); }},
        {"pen_down", [](Trov_recognizer_impl* rec, const int32_t*) { return trov_pen_down(rec); }},
        {"pen_move of three points",
         [](Trov_recognizer_impl* rec, const int32_t* p) { return trov_pen_move(rec, p, 3); }},
        {"pen_move of no points",
         [](Trov_recognizer_impl* rec, const int32_t* p) { return trov_pen_move(rec, p, 0); }},
        {"pen_move with a null array",
         [](Trov_recognizer_impl* rec, const int32_t*) { return trov_pen_move(rec, nullptr, 5); }},
        {"pen_up", [](Trov_recognizer_impl* rec, const int32_t*) { return trov_pen_up(rec); }},
        {"pen_up again",
         [](Trov_recognizer_impl* rec, const int32_t*) { return trov_pen_up(rec); }},
    };
    int32_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(c.run(r.get(), points), TROV_OK);
        EXPECT_EQ(r.sequence_id(), ++expected);
    }
}

TEST(PenStates, PenUpWithThePenUpChangesNoStroke) {
    Recognizer r;
    const Span taught = r.draw(line_right(10, 10, 20));
    EXPECT_EQ(trov_pen_up(r.get()), TROV_OK);
    EXPECT_EQ(r.add_symbol(taught, u'a'), TROV_OK);
    // The stroke keeps its end id: a match of it reports the end of its own pen-up.
    const Match m = r.match();
    ASSERT_EQ(m.count, 1);
    EXPECT_EQ(m.end, taught.end);
}

// A pen-down while the pen is down begins a new stroke and stays down: the next move starts it.
TEST(PenStates, SecondPenDownBeginsTheStrokeThatTheMovesGoTo) {
    Recognizer r;
    r.learn(u'a', line_right(10, 10, 20));
    ASSERT_EQ(trov_pen_down(r.get()), TROV_OK);  // id 5, never ended
    ASSERT_EQ(trov_pen_down(r.get()), TROV_OK);  // id 6
    for (const Pt& p : line_right(10, 10, 20)) {
        r.move(p);
    }
    ASSERT_EQ(trov_pen_up(r.get()), TROV_OK);
    const Match m = r.match();
    ASSERT_EQ(m.count, 1);
    EXPECT_EQ(m.records[0].score, 1200);
    EXPECT_EQ(m.begin, 6);
    EXPECT_EQ(m.end, 9);
}

TEST(PenStates, MovesAfterPenUpExtendTheFinishedStroke) {
    Recognizer r;
    r.learn(u'a', line_right(10, 10, 20));
    // A tap, then points that arrive after its pen-up: they extend the tap into the line.
    r.draw({{10, 10}});
    EXPECT_EQ(r.match().count, 0);
    r.move({30, 10});
    const Match m = r.match();
    ASSERT_EQ(m.count, 1);
    EXPECT_EQ(m.records[0].code, u'a');
}

TEST(PenStates, UnclosedStrokeIsMatchedWithEndIdMinusOne) {
    Recognizer r;
    r.learn(u'a', line_right(10, 10, 20));
    ASSERT_EQ(trov_pen_down(r.get()), TROV_OK);
    for (const Pt& p : line_right(10, 10, 20)) {
        r.move(p);
    }
    const Match m = r.match();
    ASSERT_EQ(m.count, 1);
    EXPECT_EQ(m.begin, 5);
    EXPECT_EQ(m.end, -1);
}

// Before the first pen-down there is no stroke: a move changes nothing but the counter and a
// match finds nothing and reports the current id twice.
TEST(NoStrokeYet, MoveAndMatchAreHarmless) {
    Recognizer r;
    r.learn(u'a', {{10, 10}});  // a tap prototype, which an empty query would match
    Recognizer fresh;
    fresh.load(r.save());
    const int32_t points[] = {10, 10, 30, 10};
    EXPECT_EQ(trov_pen_move(fresh.get(), points, 2), TROV_OK);
    const Match m = fresh.match();
    EXPECT_EQ(m.count, 0);
    EXPECT_EQ(m.begin, 1);
    EXPECT_EQ(m.end, 1);
}

// A move without points right after pen-down keeps the pen down, so the next point begins the
// stroke rather than being joined to (0, 0).
TEST(PenStates, EmptyMoveAfterPenDownKeepsThePenDown) {
    Recognizer r;
    r.learn(u'a', line_right(100, 100, 20));
    ASSERT_EQ(trov_pen_down(r.get()), TROV_OK);
    ASSERT_EQ(trov_pen_move(r.get(), nullptr, 0), TROV_OK);
    for (const Pt& p : line_right(100, 100, 20)) {
        r.move(p);
    }
    ASSERT_EQ(trov_pen_up(r.get()), TROV_OK);
    const Match m = r.match();
    ASSERT_EQ(m.count, 1);
    EXPECT_EQ(m.records[0].score, 1200);
}

TEST(NullArguments, EveryExportRefusesANullRecognizer) {
    const int32_t point[] = {1, 1};
    Match_record records[1];
    int32_t count = -1, begin = -1, end = -1, id = -1;
    Write_sink sink;
    Read_source source;
    source.bytes = "5";
    EXPECT_EQ(trov_set_coord_transform(nullptr, 1, 1, 0, 0), TROV_INVALID_ARGUMENT);
    EXPECT_EQ(trov_pen_down(nullptr), TROV_INVALID_ARGUMENT);
    EXPECT_EQ(trov_pen_up(nullptr), TROV_INVALID_ARGUMENT);
    EXPECT_EQ(trov_pen_move(nullptr, point, 1), TROV_INVALID_ARGUMENT);
    EXPECT_EQ(trov_get_sequence_id(nullptr, &id), TROV_INVALID_ARGUMENT);
    EXPECT_EQ(trov_add_symbol(nullptr, 0, 3, Symbol_value{0, u'a', 0}), TROV_INVALID_ARGUMENT);
    EXPECT_EQ(trov_match_single_symbol(nullptr, records, 1, &count, &begin, &end),
              TROV_INVALID_ARGUMENT);
    EXPECT_EQ(trov_save_recognizer_data(nullptr, write_callback, &sink), TROV_INVALID_ARGUMENT);
    EXPECT_EQ(trov_load_recognizer_data(nullptr, read_callback, &source), TROV_INVALID_ARGUMENT);
    EXPECT_EQ(trov_destroy(nullptr), TROV_OK);
    EXPECT_EQ(trov_create(nullptr), TROV_INVALID_ARGUMENT);
    // Nothing was touched.
    EXPECT_EQ(id, -1);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(sink.calls, 0);
    EXPECT_TRUE(source.calls.empty());
}

TEST(NullArguments, NullOutPointerAndNullCallbacksAreRefusedWithoutCountingAnEvent) {
    Recognizer r;
    EXPECT_EQ(trov_get_sequence_id(r.get(), nullptr), TROV_INVALID_ARGUMENT);
    EXPECT_EQ(trov_save_recognizer_data(r.get(), nullptr, nullptr), TROV_INVALID_ARGUMENT);
    EXPECT_EQ(trov_load_recognizer_data(r.get(), nullptr, nullptr), TROV_INVALID_ARGUMENT);
    EXPECT_EQ(r.sequence_id(), 0);
    EXPECT_EQ(r.save(), empty_file_text());
}

// The transform is read back through a tap: the tap's first and last point are stored in the
// data file as transformed coordinates.
TEST(CoordinateTransform, ScalesInSinglePrecisionTruncatesAndAddsTheOffset) {
    struct Case {
        const char* name;
        float x_scale, y_scale;
        int32_t x_offset, y_offset;
        Pt in;
        Pt out;
    } cases[] = {
        {"identity", 1.0f, 1.0f, 0, 0, {17, 23}, {17, 23}},
        {"scaled and offset", 2.5f, 0.5f, 3, -4, {7, 9}, {20, 0}},  // 17.5 -> 17; 4.5 -> 4
        {"negative values truncate toward zero", 0.5f, 1.5f, 0, 0, {-7, -3}, {-3, -4}},
        // 0.7f is 0.69999998807907: times 10 and 20 that rounds to 7 and 14 in single
        // precision, where a double product would truncate to 6 and 13.
        {"single precision product", 0.7f, 0.7f, 0, 0, {10, 20}, {7, 14}},
        {"huge products saturate",
         1e30f,
         -1e30f,
         0,
         0,
         {2, 2},
         {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}},
        {"a NaN scale gives 0", std::nanf(""), 1.0f, 5, 0, {9, 9}, {5, 9}},
        {"offsets wrap",
         1.0f,
         1.0f,
         std::numeric_limits<int32_t>::max(),
         0,
         {1, 1},
         {std::numeric_limits<int32_t>::min(), 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recognizer r;
        ASSERT_EQ(trov_set_coord_transform(r.get(), c.x_scale, c.y_scale, c.x_offset, c.y_offset),
                  TROV_OK);
        ASSERT_EQ(r.add_symbol(r.draw({c.in}), u'x'), TROV_OK);
        const std::string p = std::to_string(c.out.x) + " " + std::to_string(c.out.y) + " ";
        EXPECT_NE(r.save().find("\n120 0 1 " + p + p + "1 1 0 "), std::string::npos) << r.save();
    }
}

TEST(CoordinateTransform, IsTheIdentityBeforeItIsSet) {
    Trov_recognizer_impl* r = nullptr;
    ASSERT_EQ(trov_create(&r), TROV_OK);
    ASSERT_EQ(trov_pen_down(r), TROV_OK);
    const int32_t point[] = {17, 23};
    ASSERT_EQ(trov_pen_move(r, point, 1), TROV_OK);
    ASSERT_EQ(trov_pen_up(r), TROV_OK);
    ASSERT_EQ(trov_add_symbol(r, 0, 3, Symbol_value{0, u'x', 0}), TROV_OK);
    Write_sink sink;
    ASSERT_EQ(trov_save_recognizer_data(r, write_callback, &sink), TROV_OK);
    EXPECT_NE(sink.bytes.find("\n120 0 1 17 23 17 23 1 1 0 "), std::string::npos) << sink.bytes;
    trov_destroy(r);
}

TEST(CoordinateTransform, ChangesOnlyLaterPoints) {
    Recognizer r;
    ASSERT_EQ(trov_pen_down(r.get()), TROV_OK);
    r.move({10, 10});
    ASSERT_EQ(trov_set_coord_transform(r.get(), 1.0f, 1.0f, 5, 0), TROV_OK);
    r.move({10, 10});  // lands at (15, 10)
    ASSERT_EQ(trov_pen_up(r.get()), TROV_OK);
    ASSERT_EQ(r.add_symbol({0, 3}, u'x'), TROV_OK);
    EXPECT_NE(r.save().find("\n120 0 1 10 10 15 10 5 1 0 1 0 1 0 1 0 1 0 "), std::string::npos)
        << r.save();
}

// A stroke never holds more than 4096 unit moves, whatever points or scale a caller passes: a
// point whose gap would take it beyond is dropped, and the stroke goes on from where it was. Read
// back from the data file: the taught stroke's last point and its number of steps.
TEST(StrokeLength, PointsBeyondTheBoundAreDroppedWhole) {
    constexpr int32_t far = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        float scale;
        std::vector<Pt> points;  // from (10, 10)
        Pt last;
        int32_t steps;
    } cases[] = {
        {"a gap of 4096 moves is taken", 1.0f, {{4106, 10}}, {4106, 10}, 4096},
        {"a gap of 4097 moves is not", 1.0f, {{4107, 10}}, {10, 10}, 1},
        {"a point at the largest coordinate", 1.0f, {{far, 10}, {10, far}}, {10, 10}, 1},
        {"the stroke goes on after a dropped point",
         1.0f,
         {{20, 10}, {far, far}, {20, 40}},
         {20, 40},
         40},
        {"after 500 moves, up to 4096 in all", 1.0f, {{510, 10}, {510, 3606}}, {510, 3606}, 4096},
        {"after 500 moves, not one beyond", 1.0f, {{510, 10}, {510, 3607}}, {510, 10}, 500},
        {"a scale that makes the point far", 1e9f, {{20, 10}}, {10, 10}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recognizer r;
        const Span span{r.sequence_id(), 0};
        ASSERT_EQ(trov_pen_down(r.get()), TROV_OK);
        r.move({10, 10});
        ASSERT_EQ(trov_set_coord_transform(r.get(), c.scale, c.scale, 0, 0), TROV_OK);
        for (const Pt& p : c.points) {
            r.move(p);
        }
        ASSERT_EQ(trov_pen_up(r.get()), TROV_OK);
        ASSERT_EQ(r.add_symbol({span.begin, r.sequence_id()}, u'x'), TROV_OK);
        const std::string head = "\n120 0 1 10 10 " + std::to_string(c.last.x) + " " +
                                 std::to_string(c.last.y) + " " + std::to_string(c.steps) + " ";
        EXPECT_NE(r.save().find(head), std::string::npos) << r.save().substr(0, 200);
    }
}

TEST(AddSymbol, TakesOnlyTheNewestStrokeAndOnlyWhenItBeganAfterBegin) {
    struct Case {
        const char* name;
        int strokes;  // drawn before add_symbol, each a 20-step line
        uint32_t begin, end;
        int32_t result;
        const char* saved_prototype;  // the prototype's line, or "" for none added
    } cases[] = {
        {"empty history", 0, 0, 0, TROV_NO_STROKE, ""},
        {"begin 0 after three strokes takes the third", 3, 0, 12, TROV_OK,
         "97 0 1 10 16 30 16 20 "},
        {"begin above the newest begin id", 1, 2, 3, TROV_NO_STROKE, ""},
        {"begin equal to the newest begin id", 1, 1, 3, TROV_OK, "97 0 1 10 10 30 10 20 "},
        {"end at the begin id adds a prototype without strokes", 1, 0, 1, TROV_OK, "97 0 0 "},
        {"ids compare unsigned: begin 0xFFFFFFFF is above every id", 1, 0xFFFFFFFFu, 3,
         TROV_NO_STROKE, ""},
        {"ids compare unsigned: end 0xFFFFFFFF is above every id", 1, 0, 0xFFFFFFFFu, TROV_OK,
         "97 0 1 10 10 30 10 20 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recognizer r;
        for (int i = 0; i < c.strokes; ++i) {
            r.draw(line_right(10, 10 + 3 * i, 20));
        }
        EXPECT_EQ(trov_add_symbol(r.get(), c.begin, c.end, Symbol_value{1, u'a', 0x1234}),
                  c.result);
        const std::string saved = r.save();
        if (*c.saved_prototype == '\0') {
            EXPECT_EQ(saved, empty_file_text());
        } else {
            EXPECT_NE(saved.find(std::string("# Character 0x61 'a'\n") + c.saved_prototype),
                      std::string::npos)
                << saved;
        }
    }
}

TEST(Match, EmptyCharsetReportsTheCurrentIdAsBeginAndEnd) {
    Recognizer r;
    r.draw(line_right(10, 10, 20));
    r.draw(line_right(10, 10, 20));
    const Match m = r.match();
    EXPECT_EQ(m.count, 0);
    EXPECT_EQ(m.begin, 8);
    EXPECT_EQ(m.end, 8);
}

// Forty symbols all matching the query: the array gets only what it holds, count the total.
TEST(Match, CountIsNotLimitedByCapacity) {
    Recognizer r;
    for (int i = 0; i < 40; ++i) {
        r.learn(static_cast<char16_t>(u'A' + i), line_right(10, 10, 20));
    }
    r.draw(line_right(10, 10, 20));
    struct Case {
        int32_t capacity;
        std::size_t written;
    } cases[] = {{30, 30}, {40, 40}, {64, 40}, {0, 0}, {-5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        const Match m = r.match(c.capacity);
        EXPECT_EQ(m.count, 40);
        ASSERT_EQ(m.records.size(), c.written);
        for (std::size_t i = 0; i < m.records.size(); ++i) {
            EXPECT_EQ(m.records[i].kind, 0);
            EXPECT_EQ(m.records[i].code, u'A' + i);  // equal scores keep the charset's order
            EXPECT_EQ(m.records[i].padding, 0);
            EXPECT_EQ(m.records[i].score, 1200);
        }
    }
    int32_t count = -1, begin = -1, end = -1;
    EXPECT_EQ(trov_match_single_symbol(r.get(), nullptr, 10, &count, &begin, &end), TROV_OK);
    EXPECT_EQ(count, 40);
}

// The record's code is the low 16 bits of a symbol that only a data file can hold.
TEST(Match, RecordCodeIsTheLow16BitsOfTheSymbol) {
    Recognizer teacher;
    teacher.learn(u'a', line_right(10, 10, 20));
    std::string text = teacher.save();
    const std::string learned = "\n97 0 1 ";
    text.replace(text.find(learned), learned.size(), "\n" + std::to_string(0x12345) + " 0 1 ");
    Recognizer r;
    r.load(text);
    r.draw(line_right(10, 10, 20));
    const Match m = r.match();
    ASSERT_EQ(m.count, 1);
    EXPECT_EQ(m.records[0].code, 0x2345);
}

}  // namespace
}  // namespace trov_test
