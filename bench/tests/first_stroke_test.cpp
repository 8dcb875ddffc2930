// The shipped sets against the shipped gestures: the first stroke of a character written in two
// strokes is never taken for a gesture that changes the panel's state ("l" language, "p"
// punctuation, "h" case), since the second stroke cannot always take such a change back; the dot
// of a letter written dot first may be the punctuation tap, which the second stroke uses up
// whether it joins the tap or is read in Punct alone. And each gesture, drawn as its default
// glyph, is performed.
#include <gtest/gtest.h>

#include <filesystem>

#include "alphabet/default_glyphs.h"
#include "hand.h"
#include "panel_decision.h"
#include "recognizers.h"

namespace bench {
namespace {

const std::filesystem::path Data = VELOPIS_DATA_DIR;

Recognizer Strokes(const std::string& stem) {
    return LoadStrokesFile(Data / "defaults" / ("__trov_strokes_" + stem + ".txt"));
}

sets::Alphabet Source(const std::string& stem) {
    return sets::LoadAlphabet(Data / "alphabets" / (stem + ".txt"));
}

// The way as its default glyph draws it: the middle-sized placement, pen samples 2 pixels apart.
Drawing Plain(const sets::Way& way) {
    Drawing d;
    for (const auto& s : sets::Place(way, sets::PlainPlacement()))
        d.strokes.push_back(sets::PenSamples(s, sets::DefaultSpacing));
    return d;
}

bool StateChanging(const Outcome& o) {
    return o.kind == Outcome::Gesture && (o.code == u'l' || o.code == u'p' || o.code == u'h');
}

// The first stroke changed the panel's state, and the drawing leaves it changed.
bool StateChanged(const DrawingResult& r) {
    const bool usedUp = r.first.code == u'p' && r.twoStrokes;
    return StateChanging(r.first) && !usedUp;
}

TEST(FirstStroke, OfATwoStrokeCharacterNeverChangesThePanelsState) {
    Recognizer gestures = Strokes("hard");
    for (const char* stem : {"eng", "rus", "nums"}) {
        SCOPED_TRACE(stem);
        Recognizer set = Strokes(stem);
        Hand hand(2024);
        for (const sets::Way& way : Source(stem).ways) {
            if (way.strokes.size() != 2) continue;
            SCOPED_TRACE(sets::Utf8(way.symbol) + " at line " + std::to_string(way.line));
            DrawingResult plain = RunDrawing(set.get(), gestures.get(), Plain(way), false);
            EXPECT_FALSE(StateChanged(plain)) << "taken as " << char(plain.first.code);
            for (int i = 0; i < 300; ++i) {
                DrawingResult r = RunDrawing(set.get(), gestures.get(), hand.Write(way), false);
                EXPECT_FALSE(StateChanged(r)) << "taken as " << char(r.first.code);
            }
        }
    }
}

TEST(FirstStroke, EveryGestureDrawnPlainlyIsPerformed) {
    Recognizer gestures = Strokes("hard");
    Recognizer latin = Strokes("eng");
    for (const sets::Way& way : Source("hard").ways) {
        SCOPED_TRACE(sets::Utf8(way.symbol) + " at line " + std::to_string(way.line));
        DrawingResult r = RunDrawing(latin.get(), gestures.get(), Plain(way), false);
        EXPECT_EQ(r.first.kind, Outcome::Gesture);
        EXPECT_EQ(r.first.code, way.symbol);
    }
}

}  // namespace
}  // namespace bench
