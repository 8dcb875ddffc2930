// The stroke rules over whole characters: each row writes strokes one after the other (each with
// what the recognizers read for it) and checks what the application ends up with, the modes
// left, and which sets were asked to read a stroke.
#include "panel/character_strokes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "panel/key_maps.h"
#include "settings/charsets.h"

namespace {

constexpr BestResult Tap = {u'p', 500};  // the gesture set's readings of single strokes
constexpr BestResult SpaceLine = {u's', 800};
constexpr BestResult BackLine = {u'b', 800};
constexpr BestResult EnterHook = {u'r', 800};
constexpr BestResult CaseLine = {u'h', 800};
constexpr BestResult LanguageLine = {u'l', 800};
constexpr BestResult NoGesture = {u's', 45000};  // above the gesture limit
constexpr BestResult None = {};

struct Stroke {
    BestResult gesture;    // on the ink the gesture set was fed
    BestResult character;  // on the ink the stroke's set was fed
    std::map<int32_t, BestResult> alone = {};  // the second stroke alone, by set
    bool letters = true;                  // the zone
    bool soon = true;  // begun within the delay after the stroke before (or key tap)
    bool keyTapBefore = false;  // a key is tapped just before the stroke
};

struct Written {
    std::u16string text = u"#";  // one character typed before
    StrokeModes modes;
    std::vector<int32_t> readSets;  // the sets that read a stroke, in order
    int backspaces = 0;             // backspace keys sent
};

void Send(Written& w, bool backspace, bool send, UINT character) {
    if (backspace) Send(w, false, true, 8);
    if (!send) return;
    if (character == 8) {
        ++w.backspaces;
        if (!w.text.empty()) w.text.pop_back();
    } else {
        w.text += char16_t(character);
    }
}

// Writes the strokes from lower-case Latin and a new character; `timerAtEnd`: the recognition
// delay passes after the last one.
Written Write(const std::vector<Stroke>& strokes, bool timerAtEnd = true) {
    Written w;
    CharacterProgress character;
    for (const Stroke& s : strokes) {
        if (s.keyTapBefore && EndCharacter(character)) Send(w, false, true, 8);
        const StrokeStart start = StartStroke(w.modes, character, s.letters, s.soon);
        if (start.sendHeldBackspace) Send(w, false, true, 8);
        w.readSets.push_back(start.charset);
        const StrokeDecision d =
            FinishStroke(w.modes, character, {s.gesture, s.character}, [&](int32_t set) {
                const auto found = s.alone.find(set);
                return found == s.alone.end() ? BestResult{} : found->second;
            });
        Send(w, d.backspace, d.send, d.character);
    }
    if (timerAtEnd && TakeHeldBackspace(character)) Send(w, false, true, 8);
    return w;
}

struct Case {
    const char* name;
    std::vector<Stroke> strokes;
    std::u16string text;
    int32_t charset = Latin;  // the modes' set after the last stroke (Punct: still pending)
    int32_t caseMode = LowerCase;
    int32_t language = 0;
    std::vector<int32_t> readSets = {};  // empty: not checked
    int backspaces = -1;                 // -1: not checked
};

class CharacterStrokesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { BuildKeyMaps(); }
};

void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    const Written w = Write(c.strokes);
    EXPECT_EQ(w.text, c.text);
    EXPECT_EQ(w.modes.charset, c.charset);
    EXPECT_EQ(w.modes.caseMode, c.caseMode);
    EXPECT_EQ(w.modes.inputLanguage, c.language);
    if (!c.readSets.empty()) {
        EXPECT_EQ(w.readSets, c.readSets);
    }
    if (c.backspaces >= 0) {
        EXPECT_EQ(w.backspaces, c.backspaces);
    }
}

TEST_F(CharacterStrokesTest, AGestureBeginsACharacterWhenBothStrokesReadAsOne) {
    const Case cases[] = {
        // The dot is the punctuation tap; the set reads dot and stem as "i" in the modes the
        // tap found, better than Punct reads the stem alone, so no punctuation stays pending.
        {"i, dot first", {{Tap, None}, {None, {u'i', 20000}, {{Punct, {u'!', 35000}}}}}, u"#i",
         Latin, LowerCase, 0, {Latin, Latin}},
        {"j, dot first", {{Tap, None}, {None, {u'j', 15000}, {{Punct, {u',', 40000}}}}}, u"#j"},
        {"i, dot first, nothing in Punct", {{Tap, None}, {None, {u'i', 20000}}}, u"#i"},
        // The flag drawn from the right is the backspace line: held, and never sent.
        {"5, flag first from the right",
         {{BackLine, None, {}, false}, {None, {u'5', 25000}, {}, false}},
         u"#5",
         Number,
         LowerCase,
         0,
         {Number, Number},
         0},
        // The bar is the space line: the space is taken back.
        {"+, bar first", {{SpaceLine, None, {}, false}, {None, {u'+', 30000}, {}, false}}, u"#+",
         Number},
        {"=, two bars",
         {{SpaceLine, None, {}, false}, {SpaceLine, {u'=', 41000}, {}, false}},
         u"#=",
         Number},
        {"t, bar first", {{SpaceLine, None}, {None, {u't', 60000}}}, u"#t"},
        {"after Enter", {{EnterHook, None}, {None, {u'j', 9000}}}, u"#j"},
        // A tap in the letters zone, then a stroke in the digits zone: Number reads both.
        {"across the zones", {{Tap, None}, {None, {u'7', 9000}, {}, false}}, u"#7", Number,
         LowerCase, 0, {Latin, Number}},
        // Case and language lines begin no character: they join only reading better together.
        {"after the case line, better together",
         {{CaseLine, None}, {None, {u'd', 9000}, {{Latin, {u'l', 20000}}}}},
         u"#d"},
        {"after the language line, better together",
         {{LanguageLine, None}, {None, {u'k', 9000}, {{Russian, {u'я', 20000}}}}},
         u"#k"},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(CharacterStrokesTest, ADeliberateGestureKeepsItsEffect) {
    const Case cases[] = {
        {"tap alone", {{Tap, None}}, u"#", Punct},
        {"space alone", {{SpaceLine, None}}, u"# "},
        {"Enter alone", {{EnterHook, None}}, u"#\r"},
        // The backspace goes out when the delay has passed.
        {"backspace alone", {{BackLine, None}}, u""},
        {"case alone", {{CaseLine, None}}, u"#", Latin, OneCapital},
        {"language alone", {{LanguageLine, None}}, u"#", Latin, LowerCase, 1},
        // After the delay the next stroke begins a character in the gesture's modes.
        {"tap, then a sign", {{Tap, None}, {Tap, {u'?', 5000}, {}, true, false}}, u"#?", Latin,
         LowerCase, 0, {Latin, Punct}},
        {"backspace, then a letter",
         {{BackLine, None}, {NoGesture, {u'a', 5000}, {}, true, false}},
         u"a"},
        {"case, then a letter", {{CaseLine, None}, {NoGesture, {u'a', 5000}, {}, true, false}},
         u"#A"},
        {"language, then a letter",
         {{LanguageLine, None}, {NoGesture, {u'я', 5000}, {}, true, false}},
         u"#я",
         Russian,
         LowerCase,
         1,
         {Latin, Russian}},
        // Within the delay, a stroke the set cannot read together with the gesture is a
        // character of its own after it, read alone in the gesture's modes; gestures do not
        // apply to it.
        {"tap, soon a sign", {{Tap, None}, {Tap, {u'c', 70000}, {{Punct, {u'?', 5000}}}}}, u"#?"},
        // The tap's sign comes soon after it: a letter the set reads for both strokes takes its
        // place only when it reads better than the sign.
        {"tap, soon !", {{Tap, None}, {None, {u'i', 30000}, {{Punct, {u'!', 9000}}}}}, u"#!",
         Latin, LowerCase, 0, {Latin, Latin}},
        {"tap, soon ,", {{Tap, None}, {None, {u'j', 25000}, {{Punct, {u',', 6000}}}}}, u"#,"},
        {"tap, soon ?", {{Tap, None}, {None, {u'd', 41000}, {{Punct, {u'?', 12000}}}}}, u"#?"},
        {"tap, soon a sign as good as the letter",
         {{Tap, None}, {None, {u'i', 9000}, {{Punct, {u'!', 9000}}}}},
         u"#!"},
        {"space, soon a letter",
         {{SpaceLine, None}, {SpaceLine, None, {{Latin, {u'a', 5000}}}}},
         u"# a"},
        {"backspace, soon a letter",
         {{BackLine, None}, {BackLine, {u'x', 61000}, {{Latin, {u'a', 5000}}}}},
         u"a"},
        {"backspace, soon nothing readable", {{BackLine, None}, {None, None}}, u""},
        {"Enter, soon a letter", {{EnterHook, None}, {None, None, {{Latin, {u'a', 5000}}}}},
         u"#\ra"},
        {"case, soon a letter that reads better alone",
         {{CaseLine, None}, {None, {u'd', 30000}, {{Latin, {u'a', 5000}}}}},
         u"#A",
         Latin,
         LowerCase},
        {"language, soon a letter that reads better alone",
         {{LanguageLine, None}, {None, {u'k', 30000}, {{Russian, {u'я', 5000}}}}},
         u"#я",
         Russian,
         LowerCase,
         1},
        // The separate stroke begins a character of its own, which a stroke within the delay
        // continues, read with it alone.
        {"space, soon a letter, soon its second stroke",
         {{SpaceLine, None},
          {None, None, {{Latin, {u'a', 5000}}}},
          {NoGesture, {u'b', 5000}, {{Latin, {u'x', 1}}}}},
         u"# b"},
        {"space, soon a letter, soon another",
         {{SpaceLine, None},
          {None, None, {{Latin, {u'a', 5000}}}},
          {NoGesture, None, {{Latin, {u'x', 1}}}}},
         u"# ax"},
        {"tap, soon a sign of two strokes",
         {{Tap, None},
          {None, {u'i', 30000}, {{Punct, {u'\'', 9000}}}},
          {Tap, {u'"', 4000}}},
         u"#\"",
         Latin,
         LowerCase,
         0,
         {Latin, Latin, Punct}},
        {"tap, soon two dots", {{Tap, None}, {Tap, None, {{Punct, {u'.', 100}}}}, {Tap, {u':', 200}}},
         u"#:"},
        {"backspace, soon a letter, soon its second stroke",
         {{BackLine, None}, {BackLine, {u'x', 61000}, {{Latin, {u'l', 5000}}}}, {None, {u't', 900}}},
         u"t",
         Latin,
         LowerCase,
         0,
         {},
         2},
        // A held backspace goes out before a key tap and before a new character.
        {"backspace, then a key", {{BackLine, None}, {NoGesture, {u'a', 5000}, {}, true, true, true}},
         u"a"},
        {"backspace, then backspace",
         {{BackLine, None}, {BackLine, None, {}, true, false}},
         u"",
         Latin,
         LowerCase,
         0,
         {},
         2},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(CharacterStrokesTest, AKeyTapOrAThirdStrokeBeginsACharacter) {
    const Case cases[] = {
        {"two strokes", {{None, {u'l', 100}}, {None, {u't', 100}}}, u"#t"},
        {"a key between", {{None, {u'l', 100}}, {None, {u'v', 100}, {}, true, true, true}},
         u"#lv"},
        {"three strokes",
         {{None, {u'l', 100}}, {None, {u't', 100}}, {None, {u'l', 100}}},
         u"#tl"},
        // A Punct character's second stroke is read in Punct, as its first was.
        {"Punct's second stroke",
         {{Tap, None}, {Tap, {u'!', 100}, {}, true, false}, {None, {u'"', 100}}},
         u"#\"",
         Latin,
         LowerCase,
         0,
         {Latin, Punct, Punct}},
    };
    for (const Case& c : cases) Check(c);
}

}  // namespace
