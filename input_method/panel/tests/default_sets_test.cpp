// The panel with the shipped default sets: every symbol's first drawn sample, written with the
// pen as its strokes were drawn, comes out as that symbol.
#include <map>

#include "glyphs/glyph_set.h"
#include "panel_harness.h"

namespace {

class DefaultSetsTest : public PanelTest {
  protected:
    std::filesystem::path DefaultsFolder() const override { return VELOPIS_DEFAULT_SETS_DIR; }

    // The first glyph of each symbol of a working glyphs file, split into its pen strokes, in
    // panel coordinates (training draws a glyph entry (x, y) at (x - 10, y - 30)).
    std::map<char16_t, std::vector<Shape>> FirstSamples(LPCWSTR glyphsFile) {
        GlyphSet set;
        set.ReadGlyphsFile(glyphsFile);
        std::map<char16_t, std::vector<Shape>> samples;
        auto symbol = set.GlyphSymbols.begin();
        for (const Glyph& glyph : set.Glyphs) {
            const char16_t s = *symbol++;
            if (samples.count(s)) continue;
            std::vector<Shape> strokes(1);
            for (const GlyphEntry* e = glyph.get(); !IsGlyphEnd(*e); ++e) {
                if (IsGlyphSeparator(*e))
                    strokes.emplace_back();
                else
                    strokes.back().push_back({e->x - 10, e->y - 30});
            }
            samples[s] = strokes;
        }
        return samples;
    }

    // Writes a sample's strokes within the delay of each other; the character it leaves in the
    // application, replayed from what the panel sent (a backspace takes back the last one).
    std::u16string WriteSample(const std::vector<Shape>& strokes, LONG zone) {
        std::u16string text;
        for (const Shape& stroke : strokes) {
            if (!stroke.empty()) Write(stroke, zone);
            Wait(50);
        }
        for (const HostEvent& e : Sent()) {
            if (e.kind != HostEvent::CharEvents) continue;
            if (e.character == 8) {
                if (!text.empty()) text.pop_back();
            } else {
                text.push_back(char16_t(e.character));
            }
        }
        Wait(1000);
        return text;
    }
};

TEST_F(DefaultSetsTest, EverySymbolIsRecognisedFromItsOwnSample) {
    const struct {
        const char* name;
        LPCWSTR glyphs;
        LONG zone;
        bool russian;
    } sets[] = {
        {"Latin", u"\\Program Files\\Velopis\\trov_glyphs_eng.txt", 0, false},
        {"Number", u"\\Program Files\\Velopis\\trov_glyphs_nums.txt", DigitsZone, false},
        {"Russian", u"\\Program Files\\Velopis\\trov_glyphs_rus.txt", 0, true},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(set.name);
        if (set.russian) {
            Tap({212, 70});  // the language key
            Wait(1000);
            Sent();
        }
        const auto samples = FirstSamples(set.glyphs);
        EXPECT_GE(samples.size(), 10u);
        for (const auto& [symbol, strokes] : samples) {
            SCOPED_TRACE(testing::Message() << "symbol U+" << std::hex << int(symbol));
            EXPECT_EQ(WriteSample(strokes, set.zone), std::u16string(1, symbol));
        }
    }
}

TEST_F(DefaultSetsTest, DotsTappedWithoutMovingAreReadWhereTheyWereTapped) {
    // A mouse click or a firm tap delivers no sample after the pen-down: each dot is its
    // pen-down point alone, and the colon's first dot must not be lost to the second.
    SetDelay(250);
    Tap({50, 40});  // the punctuation tap
    Wait(400);
    Tap({50, 28});
    Wait(50);
    Tap({50, 62});
    Wait(1000);
    Tap({50, 40});
    Wait(400);
    Tap({50, 66});
    Wait(1000);
    EXPECT_EQ(Typed(), u".\b:.");  // the first dot is typed at once, and the colon replaces it
}

}  // namespace
