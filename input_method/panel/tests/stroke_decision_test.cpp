// The stroke decision on its own: each row a finished stroke (the two recognizers' best results,
// whether it continues a character, the modes it finds) and everything the decision says.
#include "panel/stroke_decision.h"

#include <gtest/gtest.h>

#include "panel/key_maps.h"
#include "settings/charsets.h"

namespace {

constexpr UINT ShiftDown = 0x20000080;
using Kind = StrokeDecision::Kind;

struct Expect {
    Kind kind = Kind::Nothing;
    WCHAR gesture = 0;  // the gesture's symbol, for Gesture rows
    bool backspace = false;
    bool send = false;
    UINT vk = 0, keyFlags = 0, character = 0;
    bool typed = false;
    StrokeModes modes;
};

// A stroke in the letters zone with the Latin set, lower case, nothing pending.
StrokeModes Modes(int32_t charset = Latin, int32_t caseMode = LowerCase, bool capitalTaken = false,
                  int32_t language = 0, int32_t saved = Latin) {
    return {charset, saved, language, caseMode, capitalTaken};
}

Expect Sends(UINT vk, UINT flags, UINT character, StrokeModes after = Modes(),
             bool backspace = false) {
    Expect e;
    e.kind = Kind::Character;
    e.backspace = backspace;
    e.send = true;
    e.vk = vk;
    e.keyFlags = flags;
    e.character = character;
    e.typed = true;
    e.modes = after;
    return e;
}

// A gesture that sends one plain character.
Expect SendingGesture(WCHAR gesture, UINT character, bool typed) {
    Expect e = Sends(character, 0, character);
    e.kind = Kind::Gesture;
    e.gesture = gesture;
    e.typed = typed;
    return e;
}

// A gesture that changes a mode and sends nothing.
Expect ModeGesture(WCHAR gesture, StrokeModes after) {
    Expect e;
    e.kind = Kind::Gesture;
    e.gesture = gesture;
    e.modes = after;
    return e;
}

Expect Only(Kind kind) {
    Expect e;
    e.kind = kind;
    return e;
}

struct Case {
    const char* name;
    StrokeInput in;
    Expect out;
};

StrokeInput Stroke(BestResult gesture, BestResult character, StrokeModes modes = Modes(),
                   bool continued = false, bool firstStrokeTyped = false) {
    StrokeInput in;
    in.gesture = gesture;
    in.character = character;
    in.modes = modes;
    in.continued = continued;
    in.firstStrokeTyped = firstStrokeTyped;
    return in;
}

StrokeInput Retried(StrokeInput in, WCHAR later) {
    in.laterStrokesRead = true;
    in.laterStrokes = later;
    return in;
}

StrokeInput Lost(StrokeInput in) {
    in.strokeLost = true;
    return in;
}

const BestResult None = {0, -1};
const BestResult LetterA = {u'a', 5000};

void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    const StrokeDecision d = DecideStroke(c.in);
    EXPECT_EQ(d.kind, c.out.kind);
    if (c.out.kind == Kind::Gesture) {
        EXPECT_EQ(d.gesture, c.out.gesture);
    }
    EXPECT_EQ(d.backspace, c.out.backspace);
    EXPECT_EQ(d.send, c.out.send);
    if (c.out.send) {
        EXPECT_EQ(d.vk, c.out.vk);
        EXPECT_EQ(d.keyFlags, c.out.keyFlags);
        EXPECT_EQ(d.character, c.out.character);
    }
    EXPECT_EQ(d.typed, c.out.typed);
    if (c.out.kind != Kind::ReadLaterStrokes) {
        EXPECT_EQ(d.modes.charset, c.out.modes.charset);
        EXPECT_EQ(d.modes.savedCharset, c.out.modes.savedCharset);
        EXPECT_EQ(d.modes.inputLanguage, c.out.modes.inputLanguage);
        EXPECT_EQ(d.modes.caseMode, c.out.modes.caseMode);
        EXPECT_EQ(d.modes.capitalTaken, c.out.modes.capitalTaken);
    }
}

class StrokeDecisionTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { BuildKeyMaps(); }
};

TEST_F(StrokeDecisionTest, GesturesAndTheirLimits) {
    const Case cases[] = {
        {"space below its limit", Stroke({u's', 29999}, LetterA), SendingGesture(u's', 32, true)},
        {"space at its limit is a letter", Stroke({u's', 30000}, LetterA), Sends(0x41, 0, u'a')},
        {"Enter", Stroke({u'r', 100}, LetterA), SendingGesture(u'r', 13, true)},
        // A backspace types nothing that a continuation could take back.
        {"backspace", Stroke({u'b', 100}, LetterA), SendingGesture(u'b', 8, false)},
        {"another gesture code at any score", Stroke({u',', 90000}, LetterA),
         SendingGesture(u',', u',', true)},
        {"language", Stroke({u'l', 100}, LetterA),
         ModeGesture(u'l', Modes(Latin, LowerCase, false, 1))},
        {"Punct from the digits zone", Stroke({u'p', 100}, LetterA, Modes(Number)),
         ModeGesture(u'p', Modes(Punct, LowerCase, false, 0, Number))},
        {"case: lower to one capital", Stroke({u'h', 100}, LetterA),
         ModeGesture(u'h', Modes(Latin, OneCapital))},
        {"case: one capital to capitals", Stroke({u'h', 100}, LetterA, Modes(Latin, OneCapital)),
         ModeGesture(u'h', Modes(Latin, Capitals))},
        {"case: capitals to lower", Stroke({u'h', 100}, LetterA, Modes(Latin, Capitals)),
         ModeGesture(u'h', Modes())},
        {"a mode gesture just at its limit is a letter", Stroke({u'h', 30000}, LetterA),
         Sends(0x41, 0, u'a')},
        {"a second stroke ignores gestures", Stroke({u'b', 100}, LetterA, Modes(), true, true),
         Sends(0x41, 0, u'a', Modes(), true)},
        {"a pending Punct ignores gestures", Stroke({u'p', 100}, {u'!', 800}, Modes(Punct)),
         Sends(u'!', 0, u'!')},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(StrokeDecisionTest, CharactersTheirLimitAndTheRetry) {
    const StrokeInput nothingFound = Stroke(None, None, Modes(), true, true);
    const Case cases[] = {
        {"at its limit", Stroke(None, {u'a', 60000}), Sends(0x41, 0, u'a')},
        {"above its limit", Stroke(None, {u'a', 60001}), Only(Kind::Nothing)},
        {"a digit", Stroke(None, {u'7', 10}, Modes(Number)), Sends(u'7', 0, u'7', Modes(Number))},
        {"Russian", Stroke(None, {u'я', 10}, Modes(Russian)), Sends(0x5A, 0, u'я', Modes(Russian))},
        {"a Punct character is used up",
         Stroke(None, {u'?', 10}, Modes(Punct, LowerCase, false, 0, Number)),
         Sends(u'?', 0, u'?', Modes(Number, LowerCase, false, 0, Number))},
        {"a Punct character is used up by a rejected stroke",
         Stroke(None, {u'?', 70000}, Modes(Punct)), Only(Kind::Nothing)},
        {"a stroke lost to a reload", Lost(Stroke(None, LetterA, Modes(Punct))),
         Only(Kind::Nothing)},
        {"no candidate: the later strokes are read", nothingFound, Only(Kind::ReadLaterStrokes)},
        // The first stroke's character stays: the later strokes are a character of their own.
        {"the later strokes make a character", Retried(nothingFound, u'i'), Sends(0x49, 0, u'i')},
        {"the later strokes make nothing", Retried(nothingFound, 0), Only(Kind::Nothing)},
        {"one stroke without a candidate", Retried(Stroke(None, None), 0), Only(Kind::Nothing)},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(StrokeDecisionTest, AContinuationTakesBackOnlyWhatItsFirstStrokeTyped) {
    const Case cases[] = {
        {"after a typed character", Stroke(None, LetterA, Modes(), true, true),
         Sends(0x41, 0, u'a', Modes(), true)},
        {"after a rejected stroke", Stroke(None, LetterA, Modes(), true, false),
         Sends(0x41, 0, u'a')},
        {"a Punct character after a rejected stroke",
         Stroke(None, {u'!', 10}, Modes(Punct), true, false), Sends(u'!', 0, u'!')},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(StrokeDecisionTest, CaseModesShapeLettersOnly) {
    const Case cases[] = {
        {"one capital is used up", Stroke(None, LetterA, Modes(Latin, OneCapital)),
         Sends(0x41, ShiftDown, u'A', Modes(Latin, LowerCase, true))},
        {"the second stroke of that capital",
         Stroke(None, LetterA, Modes(Latin, LowerCase, true), true, true),
         Sends(0x41, ShiftDown, u'A', Modes(Latin, LowerCase, true), true)},
        // The first stroke typed nothing, so the capital is the second stroke's to use up.
        {"one capital after a rejected first stroke",
         Stroke(None, LetterA, Modes(Latin, OneCapital), true, false),
         Sends(0x41, ShiftDown, u'A', Modes(Latin, LowerCase, true))},
        {"capitals stay", Stroke(None, {u'я', 10}, Modes(Russian, Capitals)),
         Sends(0x5A, ShiftDown, u'Я', Modes(Russian, Capitals))},
        {"a letter without a key", Stroke(None, {u'ß', 10}, Modes(Latin, Capitals)),
         Sends(u'ß', 0x80, u'ß', Modes(Latin, Capitals))},
        {"digits are not shifted", Stroke(None, {u'1', 10}, Modes(Number, OneCapital)),
         Sends(u'1', 0, u'1', Modes(Number, OneCapital))},
    };
    for (const Case& c : cases) Check(c);
}

}  // namespace
