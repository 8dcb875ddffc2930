#include "panel_decision.h"

#include <gtest/gtest.h>

namespace bench {
namespace {

TEST(Decide, ChoosesAsThePanelDoes) {
    const std::vector<Candidate> none;
    const std::vector<Candidate> letterA = {{u'a', 5000}, {u'o', 9000}};
    const std::vector<Candidate> alone = {{u'i', 3000}};
    struct Case {
        const char* name;
        std::vector<Candidate> gestures, set;
        bool continued, punctuation;
        const std::vector<Candidate>* later;
        Outcome::Kind kind;
        char16_t code;
    } cases[] = {
        {"confident gesture",
         {{u's', 29999}},
         letterA,
         false,
         false,
         nullptr,
         Outcome::Gesture,
         u's'},
        {"gesture at the limit",
         {{u's', 30000}},
         letterA,
         false,
         false,
         nullptr,
         Outcome::Character,
         u'a'},
        {"second stroke ignores gestures",
         {{u'b', 1200}},
         letterA,
         true,
         false,
         nullptr,
         Outcome::Character,
         u'a'},
        {"punctuation ignores gestures",
         {{u'p', 1200}},
         letterA,
         false,
         true,
         nullptr,
         Outcome::Character,
         u'a'},
        {"other gesture code at any score",
         {{u'x', 90000}},
         letterA,
         false,
         false,
         nullptr,
         Outcome::Gesture,
         u'x'},
        {"character at its limit",
         none,
         {{u'a', 60000}},
         false,
         false,
         nullptr,
         Outcome::Character,
         u'a'},
        {"character over its limit",
         none,
         {{u'a', 60001}},
         false,
         false,
         nullptr,
         Outcome::Nothing,
         0},
        {"nothing: later strokes alone", none, none, true, false, &alone, Outcome::Character, u'i'},
        {"nothing at all", none, none, true, false, &none, Outcome::Nothing, 0},
        {"one stroke, nothing", none, none, false, false, nullptr, Outcome::Nothing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o = Decide(c.gestures, c.set, c.continued, c.punctuation, c.later);
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_EQ(o.code, c.code);
    }
}

TEST(Decide, AModeGestureEndsTheCharacter) {
    const std::vector<Candidate> letterA = {{u'a', 5000}};
    const struct {
        char16_t gesture;
        bool ends;
    } cases[] = {{u'l', true}, {u'p', true}, {u'h', true}, {u's', false}, {u'b', false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(char(c.gesture));
        EXPECT_EQ(Decide({{c.gesture, 100}}, letterA, false, false, nullptr).endsCharacter, c.ends);
    }
}

}  // namespace
}  // namespace bench
