// Writing with the pen: what one- and two-stroke characters, gestures and the modes send, with
// the exact key flags, through the recording callback; the timing of the second stroke on the
// test clock; the reload of the sets; and pen input the panel must survive.
#include <platform/control/device.h>
#include <platform/control/leaks.h>

#include <filesystem>
#include <fstream>

#include "panel_harness.h"

namespace {

using Events = std::vector<HostEvent>;
constexpr UINT ShiftDown = 0x20000080;

// A bar across the top of the letters zone: the second stroke of "t".
Shape TopBar() {
    Shape s;
    for (LONG x = 30; x <= 70; x += 3) s.push_back({x, 12});
    s.push_back({70, 12});
    return s;
}

Shape Translated(Shape s, LONG dx) {
    for (POINT& p : s) p.x += dx;
    return s;
}

class WritingTest : public PanelTest {
  protected:
    // Lets the recognition delay pass, so the next stroke begins a new character.
    void Pause() { Wait(1000); }
};

TEST_F(WritingTest, OneStrokeCharactersOfEachZone) {
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x4C, 0, u'l')}));
    Pause();
    Write(shapes::Down(), DigitsZone);
    EXPECT_EQ(Sent(), (Events{Char(u'1')}));
    Pause();
    Write(shapes::Seven(), DigitsZone);
    EXPECT_EQ(Sent(), (Events{Char(u'7')}));
    Pause();
    Write(shapes::Vee());
    EXPECT_EQ(Sent(), (Events{Chars(0x56, 0, u'v')}));
    EXPECT_TRUE(recorder_->wellFormed);
}

TEST_F(WritingTest, ZonesSplitAtTheirBoundaries) {
    // The engine does not compare horizontal positions, so Down matches wherever it lies; the
    // pen-down point alone decides the zone.
    const struct {
        LONG x;
        Events sent;
    } cases[] = {
        {101, {Chars(0x4C, 0, u'l')}},
        {102, {Char(u'1')}},
        {200, {Char(u'1')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Write(Translated(shapes::Down(), c.x - 50));
        EXPECT_EQ(Sent(), c.sent);
        Pause();
    }
}

TEST_F(WritingTest, EachGestureDoesItsAction) {
    struct Case {
        const char* name;
        Shape stroke;
        Events sent;
        Events probe;  // what a Down stroke in the letters zone sends after it
    } cases[] = {
        {"Enter", shapes::Hook(), {Char(13)}, {Chars(0x4C, 0, u'l')}},
        {"space", shapes::Right(), {Char(32)}, {Chars(0x4C, 0, u'l')}},
        {"backspace", shapes::Left(), {Char(8)}, {Chars(0x4C, 0, u'l')}},
        {"other gesture code", shapes::Dash(), {Char(u',')}, {Chars(0x4C, 0, u'l')}},
        {"language", shapes::Up(), {}, {Chars(0x5A, 0, u'я')}},
        {"Punct", shapes::RiseRight(), {}, {Char(u'!')}},
        {"case", shapes::FallRight(), {}, {Chars(0x4C, ShiftDown, u'L')}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClosePanel();
        TearDown();
        SetUp();
        // A backspace goes out once the delay shows that no stroke joins its gesture.
        Write(c.stroke);
        Pause();
        EXPECT_EQ(Sent(), c.sent);
        Write(shapes::Down());
        EXPECT_EQ(Sent(), c.probe);
    }
}

TEST_F(WritingTest, ScoreLimitsOfGesturesAndCharacters) {
    using shapes::Segment;
    const struct {
        const char* name;
        Shape stroke;
        char16_t gesture;  // the gesture set's best candidate, with its score in the range below
        int32_t gestureFrom, gestureTo;
        int32_t letterFrom, letterTo;  // the Latin set's "e", with its score in this range
        Events sent;
    } cases[] = {
        {"gesture just below its limit",
         Segment({20, 55}, {80, 37}),
         u's',
         25000,
         29999,
         0,
         200000,
         {Char(32)}},
        {"gesture at its limit goes to the letters",
         Segment({20, 40}, {80, 20}),
         u's',
         30000,
         35000,
         30000,
         60000,
         {Chars(0x45, 0, u'e')}},
        {"letter above its limit",
         Segment({20, 58}, {80, 22}),
         u'p',
         30000,
         200000,
         60001,
         200000,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BestMatch gesture = MatchAgainst("hard", c.stroke);
        const BestMatch letter = MatchAgainst("eng", c.stroke);
        ASSERT_EQ(gesture.code, c.gesture);
        ASSERT_GE(gesture.score, c.gestureFrom);
        ASSERT_LE(gesture.score, c.gestureTo);
        ASSERT_EQ(letter.code, u'e');
        ASSERT_GE(letter.score, c.letterFrom);
        ASSERT_LE(letter.score, c.letterTo);
        Write(c.stroke);
        EXPECT_EQ(Sent(), c.sent);
        Pause();
    }
}

TEST_F(WritingTest, APendingPunctIsUsedUpByARejectedStroke) {
    Write(shapes::RiseRight());
    Pause();
    const Shape far = shapes::Segment({20, 58}, {80, 22});
    ASSERT_EQ(MatchAgainst("punct", far).score, -1);  // Punct finds nothing for it
    Write(far);
    EXPECT_EQ(Sent(), Events{});
    Pause();
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x4C, 0, u'l')}));
}

TEST_F(WritingTest, GesturesAreIgnoredForASecondStroke) {
    Write(shapes::Down());
    Sent();
    Wait(100);
    // Down and Right together are no letter; the retry finds "e" for the second stroke alone,
    // where a first stroke would have been the space gesture.
    Write(shapes::Right());
    EXPECT_EQ(Sent(), (Events{Chars(0x45, 0, u'e')}));
}

TEST_F(WritingTest, ASecondStrokeWithinTheDelayReplacesTheCharacter) {
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x4C, 0, u'l')}));
    Wait(200);
    Write(TopBar());
    EXPECT_EQ(Sent(), (Events{Char(8), Chars(0x54, 0, u't')}));
    // The host delivers both, and the backspace, to the focused window.
    EXPECT_EQ(Typed(), u"l\bt");
}

TEST_F(WritingTest, ASecondStrokeAfterTheDelayBeginsANewCharacter) {
    Write(shapes::Down());
    Sent();
    Wait(260);
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x4C, 0, u'l')}));
}

TEST_F(WritingTest, ThreeQuickStrokesMakeTwoCharacters) {
    Write(shapes::Down());
    Wait(50);
    Write(TopBar());
    Wait(50);
    Write(shapes::Down());
    EXPECT_EQ(Sent(),
              (Events{Chars(0x4C, 0, u'l'), Char(8), Chars(0x54, 0, u't'), Chars(0x4C, 0, u'l')}));
}

TEST_F(WritingTest, TheDelayComesFromTheSettings) {
    const struct {
        DWORD delay;
        uint64_t gap;
        bool joined;
    } cases[] = {
        {250, 249, true}, {250, 250, false}, {100, 99, true}, {100, 150, false}, {400, 350, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Delay " << c.delay << ", gap " << c.gap);
        SetDelay(c.delay);
        Pause();
        Write(shapes::Down());
        Sent();
        Wait(c.gap);
        Write(TopBar());
        const Events joined = {Char(8), Chars(0x54, 0, u't')};
        if (c.joined)
            EXPECT_EQ(Sent(), joined);
        else
            EXPECT_NE(Sent(), joined);
        Pause();
    }
}

TEST_F(WritingTest, ASecondStrokeInTheOtherZoneFeedsTheWholeInkToItsSet) {
    // "4" of the fixture: the letters-zone Down seen from the digits zone, then a bar there.
    const Shape bar = {{10, 40}, {25, 40}, {40, 40}, {60, 40}};
    WriteWorkingStrokes("nums",
                        {{u'1', shapes::Down()},
                         {u'4', shapes::Joined(Translated(shapes::Down(), -DigitsZone), bar)}});
    SetNeedUpdate();
    SetDelay(250);
    Pause();
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x4C, 0, u'l')}));
    Wait(100);
    Write(bar, DigitsZone);
    EXPECT_EQ(Sent(), (Events{Char(8), Char(u'4')}));
}

TEST_F(WritingTest, AnUnknownTwoStrokeCharacterSendsItsSecondStrokeAlone) {
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x4C, 0, u'l')}));
    Wait(100);
    Write(shapes::Right());
    EXPECT_EQ(Sent(), (Events{Chars(0x45, 0, u'e')}));  // no backspace: "l" stays
}

TEST_F(WritingTest, AnUnknownOneStrokeCharacterSendsNothing) {
    Write({{80, 10}, {70, 20}, {60, 30}, {50, 40}, {40, 50}, {30, 60}, {20, 70}});
    EXPECT_EQ(Sent(), Events{});
}

TEST_F(WritingTest, PunctTakesExactlyOneCharacterInEitherZone) {
    const LONG zones[] = {0, DigitsZone};
    for (LONG zone : zones) {
        SCOPED_TRACE(zone);
        Write(shapes::RiseRight());
        EXPECT_EQ(Sent(), Events{});
        Pause();
        Write(shapes::Down(), zone);
        EXPECT_EQ(Sent(), (Events{Char(u'!')}));
        Pause();
        Write(shapes::Down(), zone);
        EXPECT_EQ(Sent(), zone == 0 ? Events{Chars(0x4C, 0, u'l')} : Events{Char(u'1')});
        Pause();
    }
}

TEST_F(WritingTest, GesturesAreIgnoredWhilePunctIsPending) {
    Write(shapes::RiseRight());
    Pause();
    Write(shapes::Right());  // the space gesture, but Punct knows no such stroke
    EXPECT_EQ(Sent(), Events{});
    Pause();
    Write(shapes::Right());  // Punct was used up: a space again
    EXPECT_EQ(Sent(), (Events{Char(32)}));
}

TEST_F(WritingTest, CaseModesCycleAndShapeTheLetters) {
    Write(shapes::FallRight());  // one capital
    Pause();
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x4C, ShiftDown, u'L')}));
    Pause();
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x4C, 0, u'l')}));
    Pause();
    Write(shapes::FallRight());
    Pause();
    Write(shapes::FallRight());  // capitals
    Pause();
    const struct {
        const char* name;
        Shape stroke;
        LONG zone;
        Events sent;
    } capitals[] = {
        {"letter", shapes::Down(), 0, {Chars(0x4C, ShiftDown, u'L')}},
        {"again", shapes::Vee(), 0, {Chars(0x56, ShiftDown, u'V')}},
        {"a letter without a key", shapes::Seven(), 0, {Chars(u'ß', 0x80, u'ß')}},
        {"digit", shapes::Down(), DigitsZone, {Char(u'1')}},
    };
    for (const auto& c : capitals) {
        SCOPED_TRACE(c.name);
        Write(c.stroke, c.zone);
        EXPECT_EQ(Sent(), c.sent);
        Pause();
    }
    Write(shapes::FallRight());  // back to lower case
    Pause();
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x4C, 0, u'l')}));
}

TEST_F(WritingTest, OneCapitalInRussianUsesTheLettersKey) {
    Write(shapes::Up());  // Russian
    Pause();
    Write(shapes::FallRight());
    Pause();
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x5A, ShiftDown, u'Я')}));
    Pause();
    Write(shapes::Vee());
    EXPECT_EQ(Sent(), (Events{Chars(0x38, 0, u'ж')}));
}

TEST_F(WritingTest, ATwoStrokeCharacterKeepsItsCaseInEveryMode) {
    const struct {
        int gestures;  // case gestures written first
        Events sent;
    } cases[] = {
        {0, {Chars(0x4C, 0, u'l'), Char(8), Chars(0x54, 0, u't')}},
        {1, {Chars(0x4C, ShiftDown, u'L'), Char(8), Chars(0x54, ShiftDown, u'T')}},
        {2, {Chars(0x4C, ShiftDown, u'L'), Char(8), Chars(0x54, ShiftDown, u'T')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gestures);
        ClosePanel();
        TearDown();
        SetUp();
        for (int i = 0; i < c.gestures; ++i) {
            Write(shapes::FallRight());
            Pause();
        }
        Write(shapes::Down());
        Wait(100);
        Write(TopBar());
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(WritingTest, AKeyTapEndsTheCharacter) {
    // Down and TopBar within the delay make "t"; with a key tapped between them, TopBar is a
    // stroke of its own, which no set knows: the "l" and the key's character stay.
    const struct {
        const char* name;
        POINT key;
        std::u16string typed;
    } cases[] = {
        {"space", {230, 50}, u"l "},
        {"language", {212, 70}, u"l"},  // its "?" goes up without a character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClosePanel();
        TearDown();
        SetUp();
        Write(shapes::Down());
        Wait(50);
        Tap(c.key);
        Sent();
        Wait(50);
        Write(TopBar());
        EXPECT_EQ(Sent(), Events{});
        EXPECT_EQ(Typed(), c.typed);
    }
}

TEST_F(WritingTest, AStrokeAfterOneThatTypedNothingTakesNothingBack) {
    const Shape far = shapes::Segment({20, 58}, {80, 22});  // no letter near it
    const struct {
        const char* name;
        Shape first;
        Events sent;  // what Down sends within the delay after it; empty: anything but a backspace
    } cases[] = {
        {"Punct", shapes::RiseRight(), {Char(u'!')}},
        {"case", shapes::FallRight(), {Chars(0x4C, ShiftDown, u'L')}},
        {"language", shapes::Up(), {Chars(0x5A, 0, u'я')}},
        // Left and Down together are no letter: the gesture's own backspace, then "l".
        {"backspace", shapes::Left(), {Char(8), Chars(0x4C, 0, u'l')}},
        {"a rejected stroke", far, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClosePanel();
        TearDown();
        SetUp();
        Write(shapes::Vee());
        Pause();
        Write(c.first);
        Sent();
        Wait(50);
        Write(shapes::Down());
        const Events sent = Sent();
        if (!c.sent.empty()) {
            EXPECT_EQ(sent, c.sent);
        } else {
            for (const HostEvent& e : sent) EXPECT_NE(e, Char(8));
        }
        // The next character is lower case: one capital was used up by the letter that took it.
        Pause();
        Write(shapes::Down());
        const Events next = Sent();
        ASSERT_EQ(next.size(), 1u);
        EXPECT_EQ(next[0].flags, 0u);
    }
}

TEST_F(WritingTest, APunctCharacterOfTwoStrokesIsReadInPunct) {
    // '"': two bars, the second 20 pixels right of the first.
    const Shape second = Translated(shapes::Down(), 20);
    std::vector<FixturePrototype> punct = FixtureSet("punct");
    punct.push_back({u'"', shapes::Joined(shapes::Down(), second)});
    WriteWorkingStrokes("punct", punct);
    SetNeedUpdate();
    SetDelay(250);
    Pause();
    Write(shapes::Vee());
    Pause();
    Write(shapes::RiseRight());
    Pause();
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x56, 0, u'v'), Char(u'!')}));
    Wait(50);
    Write(second);
    EXPECT_EQ(Sent(), (Events{Char(8), Char(u'"')}));
    Pause();
    Write(shapes::Vee());  // Punct is used up by the character
    EXPECT_EQ(Sent(), (Events{Chars(0x56, 0, u'v')}));
    EXPECT_EQ(Typed(), u"v!\b\"v");
}

TEST_F(WritingTest, AFirstStrokeSoonAfterAKeyTapBeginsACharacter) {
    // Nothing has been written since the library was loaded: there is no character to join.
    Tap({230, 50});  // space key
    Sent();
    Wait(50);
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x4C, 0, u'l')}));
}

TEST_F(WritingTest, TheSetsAreReloadedWhenTheSettingsAskForIt) {
    WriteWorkingStrokes("eng", {{u'i', shapes::Down()}});
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x4C, 0, u'l')}));  // not yet reloaded
    Pause();
    SetNeedUpdate();
    InvalidateRect(panel_, nullptr, TRUE);
    Pump();
    EXPECT_EQ(NeedUpdate(), 0u);
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x49, 0, u'i')}));
}

TEST_F(WritingTest, SettingsSavedWhileThePanelIsIdleAreTakenByTheNextCharacter) {
    // Saved as the settings dialog and a restore save them; nothing repaints the panel.
    WriteWorkingStrokes("eng", {{u'i', shapes::Down()}});
    SaveDelay(100);
    SetNeedUpdate();
    Pause();
    Write(shapes::Down());  // the paint at its pen-down reads them
    EXPECT_EQ(Sent(), (Events{Chars(0x49, 0, u'i')}));
    Wait(150);  // past the new delay: a stroke of its own, so a gesture (space)
    Write(shapes::Right());
    EXPECT_EQ(Sent(), (Events{Char(32)}));
}

TEST_F(WritingTest, AReloadAskedForDuringAStrokeWaitsForItsCharacter) {
    const HostEvent l = Chars(0x4C, 0, u'l'), i = Chars(0x49, 0, u'i');
    const struct {
        const char* name;
        bool beforePenUp;       // the flag is set after the moves rather than after the pen-down
        char16_t fileReads;     // what the working file reads Down as
        HostEvent live, after;  // what Down sends in the sets in use, and after the reload
    } cases[] = {
        {"asked for after the pen-down", false, u'i', l, i},
        {"asked for before the pen-up", true, u'l', i, l},
    };
    const Shape s = shapes::Down();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWorkingStrokes("eng", {{c.fileReads, s}});
        Pause();
        PenDown(s.front());
        if (!c.beforePenUp) SetNeedUpdate();
        PenMove(Shape(s.begin(), s.begin() + 8));  // their paints do not reload the sets
        PenMove(Shape(s.begin() + 8, s.end()));
        if (c.beforePenUp) SetNeedUpdate();
        EXPECT_EQ(NeedUpdate(), 1u);
        PenUp(s.back());
        EXPECT_EQ(Sent(), Events{c.live});  // read in the sets the stroke was begun in
        EXPECT_EQ(NeedUpdate(), 0u);        // and the sets reloaded after its character
        Pause();
        Write(s);
        EXPECT_EQ(Sent(), Events{c.after});
    }
}

TEST_F(WritingTest, MissingOrDamagedStrokesFilesLeaveTheirSetEmpty) {
    const auto folder = root_ / "Program Files" / "Velopis";
    const struct {
        const char* name;
        bool keep;
        std::string content;
    } cases[] = {
        {"missing", false, ""},
        {"garbage", true, "QPT 1.1\nthis is not a set\n\x01\x02\xff"},
        {"empty", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder / "trov_strokes_eng.txt");
        std::filesystem::remove(folder / "__trov_strokes_eng.txt");
        if (c.keep) std::ofstream(folder / "trov_strokes_eng.txt", std::ios::binary) << c.content;
        SetNeedUpdate();
        InvalidateRect(panel_, nullptr, TRUE);
        Pump();
        Pause();
        Write(shapes::Down());
        EXPECT_EQ(Sent(), Events{});  // Latin knows nothing now
        Pause();
        Write(shapes::Right());  // the gestures still work
        EXPECT_EQ(Sent(), (Events{Char(32)}));
        Pause();
    }
    EXPECT_EQ(platform::control::OpenFileCount(), 0);
}

TEST_F(WritingTest, PenMessagesOutOfOrderDoNoHarm) {
    SendMessageW(panel_, WM_MOUSEMOVE, 0, MAKELPARAM(50, 40));  // a move without a pen-down
    SendMessageW(panel_, WM_LBUTTONUP, 0, MAKELPARAM(50, 40));  // an up without a down
    SendMessageW(panel_, WM_LBUTTONUP, 0, MAKELPARAM(65535, 65535));
    SendMessageW(panel_, WM_LBUTTONDBLCLK, 0, MAKELPARAM(50, 40));
    // A writing pen-down far below the panel, and a continuation that passes it on.
    SendMessageW(panel_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 65535));
    SendMessageW(panel_, WM_LBUTTONUP, 0, MAKELPARAM(50, 65535));
    SendMessageW(panel_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 40000));
    SendMessageW(panel_, WM_LBUTTONUP, 0, MAKELPARAM(100, 40000));
    SendMessageW(panel_, WM_TIMER, 1002, 0);
    Pump();
    EXPECT_EQ(Sent(), Events{});
    Pause();
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x4C, 0, u'l')}));
}

TEST_F(WritingTest, TheInkTimerAfterDeselectFindsNoPanel) {
    Write(shapes::Down());
    Sent();
    ClosePanel();  // Deselect with the ink timer running
    Wait(1000);
    EXPECT_EQ(platform::control::LiveTimers(), 0);
    OpenPanel();
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x4C, 0, u'l')}));
}

TEST_F(WritingTest, ABackspaceHeldWhenThePanelClosesGoesOutThen) {
    Write(shapes::Left());
    EXPECT_EQ(Sent(), Events{});
    ClosePanel();  // Deselect within the delay
    EXPECT_EQ(Sent(), (Events{Char(8)}));
    OpenPanel();
    Pause();
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x4C, 0, u'l')}));  // nothing left held
}

TEST_F(WritingTest, InkBeyondTheBufferIsDroppedWithoutOverrunAndTheNextStrokeIsKept) {
    // Down and back up 800 times: 33600 samples, more than the 30000 records of the ink buffer.
    const Shape s = shapes::Down();
    Shape samples;
    for (int round = 0; round < 800; ++round) {
        samples.insert(samples.end(), s.begin(), s.end());
        samples.insert(samples.end(), s.rbegin(), s.rend());
    }
    ASSERT_GT(samples.size(), 30000u);
    PenDown(s.front());
    for (size_t i = 0; i < samples.size(); i += 64)
        PenMove(Shape(samples.begin() + i, samples.begin() + std::min(samples.size(), i + 64)));
    PenUp(s.front());
    Sent();
    Wait(50);
    // A stroke within the delay does not join the full ink, where nothing of it would fit: it
    // begins a character of its own.
    Write(shapes::Vee());
    EXPECT_EQ(Sent(), (Events{Chars(0x56, 0, u'v')}));
    Pause();
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x4C, 0, u'l')}));
}

}  // namespace

namespace {

// A short tick high in the field: the punctuation tap of the sets below.
Shape Tick() {
    return shapes::Segment({48, 3}, {52, 6});
}
Shape LowBar() {
    return shapes::Segment({20, 62}, {80, 62});
}
// Strokes along the corners, as one stroke.
Shape Polyline(std::initializer_list<POINT> corners) {
    Shape out = {*corners.begin()};
    for (auto c = corners.begin() + 1; c != corners.end(); ++c) {
        const Shape part = shapes::Segment(c[-1], *c);
        out.insert(out.end(), part.begin() + 1, part.end());
    }
    return out;
}
// The stems of "i" and "j" below their dots, and a comma: short, low, tailing to the left.
Shape IStem() {
    return shapes::Segment({50, 30}, {50, 70});
}
Shape JStem() {
    return Polyline({{50, 30}, {50, 66}, {40, 74}});
}
Shape Comma() {
    return Polyline({{56, 58}, {56, 68}, {48, 76}});
}

// The two short strokes of '"' at the top of the field.
Shape LeftQuote() {
    return shapes::Segment({40, 8}, {39, 24});
}
Shape RightQuote() {
    return shapes::Segment({60, 8}, {59, 24});
}

std::vector<FixturePrototype> WithDotFirstLetters() {
    std::vector<FixturePrototype> eng = FixtureSet("eng");
    eng.push_back({u'i', shapes::Joined(Tick(), IStem())});
    eng.push_back({u'j', shapes::Joined(Tick(), JStem())});
    return eng;
}
std::vector<FixturePrototype> WithSigns() {
    std::vector<FixturePrototype> punct = FixtureSet("punct");
    punct.push_back({u',', Comma()});
    punct.push_back({u'\'', LeftQuote()});
    punct.push_back({u'"', shapes::Joined(LeftQuote(), RightQuote())});
    return punct;
}

struct GestureFirstCase {
    const char* name;
    Shape first, second;  // the second begun 50 ms after the first
    LONG zone;
    Events sent;  // all that both strokes send, the delay having passed after the second
};

class GestureFirstTest : public WritingTest {
  protected:
    // Writes both strokes, then a lone "l" that must come out as lower-case Latin.
    void Check(const GestureFirstCase& c) {
        SCOPED_TRACE(c.name);
        Write(c.first, c.zone);
        Wait(50);
        Write(c.second, c.zone);
        Pause();
        EXPECT_EQ(Sent(), c.sent);
        Write(shapes::Down());
        EXPECT_EQ(Sent(), (Events{Chars(0x4C, 0, u'l')}));
        Pause();
    }

    void SetUp() override {
        WritingTest::SetUp();
        std::vector<FixturePrototype> hard = FixtureSet("hard");
        for (FixturePrototype& p : hard)
            if (p.symbol == u'p') p.stroke = Tick();
        std::vector<FixturePrototype> nums = FixtureSet("nums");
        nums.push_back({u'5', shapes::Joined(shapes::Left(), shapes::Down())});
        nums.push_back({u'+', shapes::Joined(shapes::Right(), shapes::Down())});
        nums.push_back({u'=', shapes::Joined(shapes::Right(), LowBar())});
        WriteWorkingStrokes("hard", hard);
        WriteWorkingStrokes("eng", WithDotFirstLetters());
        WriteWorkingStrokes("punct", WithSigns());
        WriteWorkingStrokes("nums", nums);
        SetNeedUpdate();
        SetDelay(250);
        Pause();
        Write(shapes::Vee());  // "v", the character before
        Pause();
        Sent();
    }
};

TEST_F(GestureFirstTest, ACharacterMayBeginWithAGestureStroke) {
    const GestureFirstCase cases[] = {
        // The dot is the punctuation tap: no punctuation stays pending after the "i".
        {"i, dot first", Tick(), IStem(), 0, {Chars(0x49, 0, u'i')}},
        {"j, dot first", Tick(), JStem(), 0, {Chars(0x4A, 0, u'j')}},
        // The flag from the right is the backspace line: the "v" before stays.
        {"5, flag first from the right", shapes::Left(), shapes::Down(), DigitsZone, {Char(u'5')}},
        // The bar is the space line, taken back.
        {"+, bar first",
         shapes::Right(),
         shapes::Down(),
         DigitsZone,
         {Char(32), Char(8), Char(u'+')}},
        {"=, two bars", shapes::Right(), LowBar(), DigitsZone, {Char(32), Char(8), Char(u'=')}},
    };
    for (const auto& c : cases) Check(c);
}

TEST_F(GestureFirstTest, AGestureSoonBeforeAnotherCharacterKeepsItsEffect) {
    const GestureFirstCase cases[] = {
        {"space, then v", shapes::Right(), shapes::Vee(), 0, {Char(32), Chars(0x56, 0, u'v')}},
        {"backspace, then v", shapes::Left(), shapes::Vee(), 0, {Char(8), Chars(0x56, 0, u'v')}},
        {"Enter, then v", shapes::Hook(), shapes::Vee(), 0, {Char(13), Chars(0x56, 0, u'v')}},
        {"space, then 7", shapes::Right(), shapes::Seven(), DigitsZone, {Char(32), Char(u'7')}},
    };
    for (const auto& c : cases) Check(c);
}

TEST_F(GestureFirstTest, ATapSoonBeforeASignTypesTheSign) {
    const GestureFirstCase cases[] = {
        {"!", Tick(), shapes::Down(), 0, {Char(u'!')}},
        {",", Tick(), Comma(), 0, {Char(u',')}},
        {"! in the digits zone", Tick(), shapes::Down(), DigitsZone, {Char(u'!')}},
    };
    for (const auto& c : cases) {
        // The tap and the sign together read as a character of the zone's set.
        const BestMatch joined = MatchAgainst(c.zone == 0 ? WithDotFirstLetters()
                                                          : FixtureSet("nums"),
                                              shapes::Joined(c.first, c.second));
        ASSERT_NE(joined.code, 0) << c.name;
        ASSERT_LE(joined.score, 60000) << c.name;
        Check(c);
    }
}

TEST_F(GestureFirstTest, ASignOfTwoStrokesSoonAfterATapIsReadInPunct) {
    Write(Tick());
    Wait(50);
    Write(LeftQuote());
    Wait(50);
    Write(RightQuote());
    Pause();
    EXPECT_EQ(Sent(), (Events{Char(u'\''), Char(8), Char(u'"')}));
    Write(shapes::Down());
    EXPECT_EQ(Sent(), (Events{Chars(0x4C, 0, u'l')}));
}

TEST_F(GestureFirstTest, AHeldBackspaceGoesOutBeforeAKey) {
    Write(shapes::Left());
    EXPECT_EQ(Sent(), Events{});
    Wait(50);
    Tap({230, 50});  // the space key
    EXPECT_EQ(Typed(), u"v\b ");
}

}  // namespace
