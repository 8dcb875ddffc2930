// The guide card and the practice view: ways of writing, the ink the panel received, and the
// answers of /guide and /practice on a device root of their own, also over HTTP.
#include <gtest/gtest.h>
#include <httplib.h>
#include <platform/control/clock.h>
#include <platform/control/device.h>
#include <platform/control/pump.h>
#include <platform/control/screen.h>
#include <platform/gdi.h>
#include <platform/window.h>
#include <settings/charsets.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "glyph_ways.h"
#include "glyphs/glyph_set.h"
#include "glyphs/training.h"
#include "guide_card.h"
#include "guide_service.h"
#include "practice_log.h"
#include "unprivileged.h"
#include "web_server.h"

namespace device {
namespace {

using nlohmann::json;
using recognition::InkPoint;
namespace control = platform::control;

Stroke Line(InkPoint from, InkPoint to, int steps = 10) {
    Stroke s;
    for (int i = 0; i <= steps; ++i)
        s.push_back({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    return s;
}

Drawing Scaled(const Drawing& d, int factor, int dx) {
    Drawing out = d;
    for (Stroke& s : out)
        for (InkPoint& p : s) p = {p.x * factor + dx, p.y * factor};
    return out;
}

TEST(GlyphWays, SamplesAreGroupedByStrokesShapeAndDirection) {
    const Drawing down{Line({10, 10}, {10, 60})};
    const Drawing up{Line({10, 60}, {10, 10})};
    const Drawing slanted{Line({10, 10}, {14, 60})};
    const Drawing cross{Line({10, 10}, {10, 60}), Line({0, 30}, {20, 30})};
    const Drawing crossOtherOrder{Line({0, 30}, {20, 30}), Line({10, 10}, {10, 60})};
    const Drawing hook{{{10, 10}, {10, 60}, {40, 60}}};
    const Drawing shortHook{{{10, 10}, {10, 60}, {18, 60}}};
    const struct {
        const char* name;
        std::vector<Drawing> samples;
        std::vector<Way> ways;
    } cases[] = {
        {"the same stroke, larger and moved", {down, Scaled(down, 2, 30)}, {{0, 2}}},
        {"a slight slant", {down, slanted}, {{0, 2}}},
        {"a short tail", {down, shortHook}, {{0, 2}}},
        {"the other direction", {down, up, down}, {{0, 2}, {1, 1}}},
        {"another stroke count", {down, cross}, {{0, 1}, {1, 1}}},
        {"the strokes in another order", {cross, crossOtherOrder, cross}, {{0, 2}, {1, 1}}},
        {"another shape", {down, hook}, {{0, 1}, {1, 1}}},
        {"a tap and an empty stroke",
         {Drawing{{{5, 5}}}, Drawing{{{5, 5}}}, Drawing{{}}},
         {{0, 2}, {2, 1}}},
        {"no samples", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Way> ways = GroupIntoWays(c.samples);
        ASSERT_EQ(ways.size(), c.ways.size());
        for (size_t i = 0; i < ways.size(); ++i) {
            EXPECT_EQ(ways[i].sample, c.ways[i].sample);
            EXPECT_EQ(ways[i].samples, c.ways[i].samples);
        }
    }
}

// Pen events as the page sends them, in screen pixels (the panel's top at y 240).
PenEvent Pen(PenAction action, double x, double y, std::vector<PenSample> samples = {}) {
    PenEvent e;
    e.action = action;
    e.position = {x, y};
    e.samples = std::move(samples);
    return e;
}

struct Writer {
    PracticeLog log;
    PanelMode mode{true, CharacterSet::Latin, false};
    PracticeLog::Time now{0};
    std::chrono::milliseconds delay{250};
    bool modeGesture = false;  // the panel's decision took the last stroke for a mode gesture

    void Stroke(std::vector<PenSample> points, int pauseMs = 1000) {
        now += std::chrono::milliseconds(pauseMs);
        log.Record(Pen(PenAction::Down, points.front().x, points.front().y), mode, delay, now,
                   [this](const WrittenCharacter& c) {
                       CharacterProgress after = c.progress;
                       if (modeGesture) EndCharacter(after);
                       return after;
                   });
        log.Record(Pen(PenAction::Move, points.back().x, points.back().y,
                       {points.begin() + 1, points.end()}),
                   mode, delay, now);
        log.Record(Pen(PenAction::Up, points.back().x, points.back().y), mode, delay, now);
    }
};

std::vector<std::pair<int, int>> Xy(const std::vector<InkPoint>& ink) {
    std::vector<std::pair<int, int>> out;
    for (InkPoint p : ink) out.push_back({p.x, p.y});
    return out;
}

TEST(PracticeLog, ReplaysTheInkAsThePanelReceivedIt) {
    Writer w;
    EXPECT_FALSE(w.log.Last());
    // The pen-down point is not part of a new character; the samples are cut to whole pixels.
    w.Stroke({{20.5, 250.2}, {30.9, 260.7}, {40.2, 270.0}});
    auto c = w.log.Last();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->set, CharacterSet::Latin);
    EXPECT_FALSE(c->continued);
    using V = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Xy(c->setInk), (V{{30, 20}, {40, 30}}));
    EXPECT_EQ(Xy(c->gestureInk), Xy(c->setInk));

    // Within the delay the second stroke follows the first; only the set gets its pen-down.
    w.Stroke({{50, 250}, {60, 255}}, 100);
    c = w.log.Last();
    EXPECT_TRUE(c->continued);
    EXPECT_EQ(Xy(c->setInk), (V{{30, 20}, {40, 30}, {50, 10}, {60, 15}}));
    EXPECT_EQ(Xy(c->gestureInk), (V{{30, 20}, {40, 30}, {60, 15}}));

    // A third stroke, however soon, begins a new character; so does one after the delay.
    w.Stroke({{50, 250}, {70, 255}}, 100);
    EXPECT_FALSE(w.log.Last()->continued);
    w.Stroke({{50, 250}, {80, 255}}, 300);
    EXPECT_FALSE(w.log.Last()->continued);

    // The digits zone: its set, its origin.
    w.Stroke({{110, 250}, {120, 260}});
    c = w.log.Last();
    EXPECT_EQ(c->set, CharacterSet::Number);
    EXPECT_EQ(Xy(c->setInk), (V{{18, 20}}));
    EXPECT_EQ(c->version, 5u);
}

TEST(PracticeLog, TheSetFollowsThePanelsModeAndKeysAreNoStrokes) {
    Writer w;
    w.mode = {true, CharacterSet::Russian, false};
    w.Stroke({{20, 250}, {30, 260}});
    EXPECT_EQ(w.log.Last()->set, CharacterSet::Russian);

    w.mode.punct = true;
    w.Stroke({{120, 250}, {130, 260}});
    EXPECT_EQ(w.log.Last()->set, CharacterSet::Punct);
    // The mark may be gone by now; the punctuation character's second stroke is still read in
    // punctuation, and a character after it in its zone's set.
    w.mode.punct = false;
    w.Stroke({{120, 250}, {125, 270}}, 100);
    EXPECT_TRUE(w.log.Last()->continued);
    EXPECT_EQ(w.log.Last()->set, CharacterSet::Punct);
    w.Stroke({{120, 250}, {125, 270}});
    EXPECT_EQ(w.log.Last()->set, CharacterSet::Number);

    const uint64_t version = w.log.Last()->version;
    w.Stroke({{210, 250}, {212, 252}});  // the key column
    w.Stroke({{20, 100}, {30, 110}});    // the text application above the panel
    w.mode.writing = false;              // the keyboard view, or a dialog over the panel
    w.Stroke({{20, 250}, {30, 260}});
    EXPECT_EQ(w.log.Last()->version, version);
}

TEST(PracticeLog, AKeyOrAModeGestureEndsTheCharacterAndInkStaysOnThePanel) {
    const struct {
        const char* name;
        bool keyBetween, modeGesture, continued;
    } cases[] = {
        {"a quick second stroke", false, false, true},
        {"a key tapped between", true, false, false},
        {"after a mode gesture", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Writer w;
        w.modeGesture = c.modeGesture;
        w.Stroke({{20, 250}, {30, 260}});
        if (c.keyBetween) w.Stroke({{210, 250}, {210, 250}}, 30);
        w.Stroke({{40, 250}, {50, 255}}, 60);
        EXPECT_EQ(w.log.Last()->continued, c.continued);
    }
    // Samples beyond the panel's edges, under the pen's capture, are kept at its edges.
    Writer w;
    w.Stroke({{20, 250}, {-30.0, 230.0}, {300.0, 400.0}, {90.0, 260.0}});
    using V = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Xy(w.log.Last()->setInk), (V{{0, 0}, {239, 79}, {90, 20}}));
}

// A device root of its own with the working files of the sets the tests write.
class GuideServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velopis-guide-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        control::ResetDevice(root_);
        std::filesystem::create_directories(root_ / "Program Files" / "Velopis");
        Put(u"\\Program Files\\Velopis\\trov_glyphs_eng.txt", kLatin);
        Put(u"\\Program Files\\Velopis\\trov_glyphs_rus.txt", "#Char я\n0,0;5,60;-1,-1;\n");
        Put(u"\\Program Files\\Velopis\\trov_glyphs_hard.txt",
            "#Char s\n0,40;90,40;-1,-1;\n#Char b\n90,40;0,40;-1,-1;\n"
            "#Char l\n0,79;90,0;-1,-1;\n");
        Train(u"\\Program Files\\Velopis\\trov_glyphs_eng.txt",
              u"\\Program Files\\Velopis\\trov_strokes_eng.txt");
        Train(u"\\Program Files\\Velopis\\trov_glyphs_hard.txt",
              u"\\Program Files\\Velopis\\trov_strokes_hard.txt");
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    void Put(std::u16string_view handheld, const std::string& bytes) const {
        std::ofstream(*control::HostPath(handheld), std::ios::binary | std::ios::trunc) << bytes;
    }
    static void Train(LPCWSTR glyphs, LPCWSTR strokes) {
        GlyphSet set;
        set.ReadGlyphsFile(glyphs);
        ::Train(set, strokes);
    }

    // A screen showing the writing view's language label as the panel draws it.
    static std::vector<uint32_t> ScreenWithLabel(const char16_t* label, bool punct = false) {
        std::vector<uint32_t> pixels(size_t(control::ScreenWidth) * control::ScreenHeight,
                                     0xFFFFFF);
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 240, 80);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT rect{204, 63, 222, 83};
        DrawTextW(dc, label, -1, &rect, DT_CENTER);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 240; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                pixels[size_t(240 + y) * 240 + x] =
                    ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
            }
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        for (int y = 30; y < 50 && punct; ++y)
            for (int x = 10; x < 30; ++x)
                pixels[size_t(240 + y) * 240 + x] =
                    (x >= 14 && x < 26 && y >= 34 && y < 46) ? 0x808080 : 0x000000;
        return pixels;
    }

    static json Body(const Answer& a) {
        EXPECT_EQ(a.status, 200) << a.body;
        return a.status == 200 ? json::parse(a.body) : json();
    }
    static std::vector<std::string> Symbols(const json& card) {
        std::vector<std::string> out;
        for (const json& s : card["symbols"]) out.push_back(s["symbol"]);
        return out;
    }

    // Two ways of "a" (three samples), one of "c".
    static constexpr const char* kLatin =
        "#Char a\n0,0;10,40;20,0;-1,-1;\n"
        "#Char c\n40,0;0,30;40,60;-1,-1;\n"
        "#Char a\n0,2;10,44;20,2;-1,-1;\n"
        "#Char a\n20,0;10,40;0,0;-1,-1;\n";
    std::filesystem::path root_;
};

TEST_F(GuideServiceTest, TheCardFollowsThePanelsModeAndTheFiles) {
    GuideService guide;
    json doc = Body(guide.Guide(""));
    EXPECT_EQ(doc["card"]["set"], "Latin");
    EXPECT_EQ(Symbols(doc["card"]), (std::vector<std::string>{"a", "c"}));
    const json& a = doc["card"]["symbols"][0];
    ASSERT_EQ(a["ways"].size(), 2u);
    EXPECT_EQ(a["ways"][0]["samples"], 2);
    EXPECT_EQ(a["ways"][0]["strokes"][0][0], json({0, 0}));  // file coordinates
    EXPECT_EQ(a["ways"][1]["strokes"][0][0], json({20, 0}));
    EXPECT_FALSE(doc["card"].contains("note"));
    EXPECT_EQ(Symbols(doc["gestures"]), (std::vector<std::string>{"b", "l", "s"}));

    // Unchanged: nothing to send again.
    const std::string version = std::to_string(doc["version"].get<uint64_t>());
    EXPECT_EQ(guide.Guide(version).status, 204);

    guide.OnScreen(ScreenWithLabel(u"Ru"));
    doc = Body(guide.Guide(version));
    EXPECT_EQ(doc["card"]["set"], "Russian");
    EXPECT_EQ(Symbols(doc["card"]), (std::vector<std::string>{"я"}));

    guide.OnScreen(ScreenWithLabel(u"Ru", true));
    EXPECT_EQ(Body(guide.Guide(""))["card"]["set"], "Punct");
    // A screen without the writing view's label (a dialog) leaves the mode as it was.
    guide.OnScreen(std::vector<uint32_t>(size_t(240) * 320, 0xFFFFFF));
    EXPECT_EQ(Body(guide.Guide(""))["card"]["set"], "Punct");

    // The symbol editor wrote the Russian set again: the card shows what it holds now.
    guide.OnScreen(ScreenWithLabel(u"Ru"));
    Put(u"\\Program Files\\Velopis\\trov_glyphs_rus.txt",
        "#Char я\n0,0;5,60;-1,-1;\n#Char ж\n0,0;40,60;-2,-2;40,0;0,60;-1,-1;\n");
    std::filesystem::last_write_time(
        *control::HostPath(u"\\Program Files\\Velopis\\trov_glyphs_rus.txt"),
        std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the files' refresh period
    guide.OnScreen(ScreenWithLabel(u"Ru"));
    doc = Body(guide.Guide(""));
    EXPECT_EQ(Symbols(doc["card"]), (std::vector<std::string>{"ж", "я"}));
    EXPECT_EQ(doc["card"]["symbols"][0]["ways"][0]["strokes"].size(), 2u);
}

TEST_F(GuideServiceTest, ADamagedOrMissingGlyphsFileShowsWhatCanBeReadAndANote) {
    Put(u"\\Program Files\\Velopis\\trov_glyphs_eng.txt",
        std::string(kLatin) + "#Char x\n1,2;zz\x01\xff;3\n");
    std::filesystem::remove(*control::HostPath(u"\\Program Files\\Velopis\\trov_glyphs_rus.txt"));
    GuideService guide;
    json card = Body(guide.Guide(""))["card"];
    const std::vector<std::string> symbols = Symbols(card);
    EXPECT_NE(std::find(symbols.begin(), symbols.end(), "a"), symbols.end());
    EXPECT_NE(std::find(symbols.begin(), symbols.end(), "c"), symbols.end());
    ASSERT_TRUE(card.contains("note"));
    EXPECT_NE(card["note"].get<std::string>().find("damaged"), std::string::npos);

    guide.OnScreen(ScreenWithLabel(u"Ru"));
    card = Body(guide.Guide(""))["card"];
    EXPECT_TRUE(card["symbols"].empty());
    EXPECT_NE(card["note"].get<std::string>().find("missing"), std::string::npos);
}

// The card only reads the working file, so a set whose file is read-only still shows. Run where
// permissions hold.
TEST_F(GuideServiceTest, AReadOnlyGlyphsFileStillShowsItsSymbols) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(root_))
        fs::permissions(entry.path(), fs::perms::all);
    fs::permissions(root_, fs::perms::all);
    fs::permissions(*control::HostPath(u"\\Program Files\\Velopis\\trov_glyphs_eng.txt"),
                    fs::perms::owner_read | fs::perms::others_read);
    const int failed = RunUnprivileged([] {
        const SetDrawings set =
            ReadSetDrawings(u"\\Program Files\\Velopis\\trov_glyphs_eng.txt", {}, false);
        return set.samples.size() == 4 && set.symbols == std::vector<char16_t>{u'a', u'c'} ? 0 : 1;
    });
    EXPECT_EQ(failed, 0);
}

// A window where the panel docks that shows the language key's label as the panel paints it.
LRESULT CALLBACK LabelWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wparam, lparam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rect{204, 63, 222, 83};
    DrawTextW(dc, u"La", -1, &rect, DT_CENTER);
    EndPaint(hwnd, &ps);
    return 0;
}

TEST_F(GuideServiceTest, PracticeRecognisesTheLastCharacterAgainstTheWorkingFiles) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = LabelWindowProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"LabelPanel";
    RegisterClassW(&wc);
    CreateWindowExW(0, u"LabelPanel", u"", WS_POPUP | WS_VISIBLE, 0, 240, 240, 80, nullptr, nullptr,
                    nullptr, nullptr);
    control::PumpUntilIdle();
    GuideService guide;
    EXPECT_EQ(Body(guide.Practice(""))["version"], 0);
    const auto write = [&](std::vector<Stroke> lines) {
        std::vector<PenSample> samples;
        for (const Stroke& line : lines)
            for (InkPoint p : line) samples.push_back({p.x + 0.5, p.y + 240.5});
        guide.OnPen(Pen(PenAction::Down, samples.front().x, samples.front().y));
        guide.OnPen(Pen(PenAction::Move, samples.back().x, samples.back().y, samples));
        guide.OnPen(Pen(PenAction::Up, samples.back().x, samples.back().y));
    };
    // "c" as its glyph is drawn.
    write({Line({40, 0}, {0, 30}, 8), Line({0, 30}, {40, 60}, 8)});
    json doc = Body(guide.Practice(""));
    EXPECT_EQ(doc["set"], "Latin");
    EXPECT_FALSE(doc["continued"].get<bool>());
    EXPECT_EQ(doc["ink"][0], json({40, 0}));
    ASSERT_FALSE(doc["candidates"].empty());
    EXPECT_LE(doc["candidates"].size(), 5u);
    EXPECT_EQ(doc["candidates"][0]["symbol"], "c");
    EXPECT_TRUE(doc["candidates"][0]["within_limit"].get<bool>());
    EXPECT_EQ(doc["limits"]["gesture"], 30000);
    EXPECT_EQ(doc["limits"]["character"], 60000);
    EXPECT_EQ(doc["verdict"]["kind"], "character");
    EXPECT_EQ(doc["verdict"]["symbol"], "c");

    // A line to the right, a second later: the space gesture.
    control::AdvanceClock(1000);
    write({Line({0, 40}, {90, 40}, 12)});
    doc = Body(guide.Practice(""));
    EXPECT_FALSE(doc["continued"].get<bool>());
    ASSERT_FALSE(doc["gestures"].empty());
    EXPECT_EQ(doc["gestures"][0]["symbol"], "s");
    EXPECT_EQ(doc["gestures"][0]["action"], "space");
    EXPECT_TRUE(doc["gestures"][0]["within_limit"].get<bool>());
    EXPECT_EQ(doc["verdict"]["kind"], "gesture");
    EXPECT_EQ(doc["verdict"]["symbol"], "s");

    // A stroke soon after a gesture is read together with it, in the set the gesture found;
    // neither reading is a letter here, so the stroke alone is decided: no gesture, nothing.
    control::AdvanceClock(100);
    write({Line({40, 10}, {40, 70}, 8)});
    EXPECT_TRUE(Body(guide.Practice(""))["continued"].get<bool>());
    control::AdvanceClock(1000);
    write({Line({0, 79}, {90, 0}, 12)});
    EXPECT_EQ(Body(guide.Practice(""))["verdict"]["symbol"], "l");
    control::AdvanceClock(100);
    write({Line({40, 10}, {40, 70}, 8)});
    doc = Body(guide.Practice(""));
    EXPECT_TRUE(doc["continued"].get<bool>());
    EXPECT_EQ(doc["set"], "Latin");
    EXPECT_EQ(doc["verdict"]["kind"], "nothing");
    // A third stroke as soon continues the character the second began, without the gesture's
    // ink: the second stroke's pen-down point comes first.
    control::AdvanceClock(100);
    write({Line({60, 10}, {60, 70}, 8)});
    doc = Body(guide.Practice(""));
    EXPECT_TRUE(doc["continued"].get<bool>());
    EXPECT_EQ(doc["ink"][0], json({40, 10}));
    EXPECT_EQ(doc["ink"].back(), json({60, 70}));
    EXPECT_EQ(guide.Practice(std::to_string(doc["version"].get<uint64_t>())).status, 204);
}

TEST_F(GuideServiceTest, OverHttpOnlyGetFromTheOwnPageAndNoPath) {
    GuideService guide;
    FrameChannel frames;
    PenQueue pens;
    WebServer server({"127.0.0.1", 0, root_, [&](httplib::Server& s) { guide.InstallRoutes(s); }},
                     frames, pens);
    ASSERT_TRUE(server.Start());
    httplib::Client c("127.0.0.1", server.port());
    const std::string own = "127.0.0.1:" + std::to_string(server.port());
    for (const char* path : {"/guide", "/practice"}) {
        SCOPED_TRACE(path);
        auto ok = c.Get(path);
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->status, 200);
        EXPECT_EQ(ok->body.find(root_.string()), std::string::npos);
        EXPECT_EQ(ok->body.find("Program Files"), std::string::npos);
        EXPECT_EQ(ok->body.find("trov_"), std::string::npos);

        auto posted = c.Post(path, "{}", "application/json");
        ASSERT_TRUE(posted);
        EXPECT_EQ(posted->status, 405);
        auto deleted = c.Delete(path);
        ASSERT_TRUE(deleted);
        EXPECT_EQ(deleted->status, 405);

        auto foreignHost = c.Get(path, {{"Host", "evil.example:80"}});
        ASSERT_TRUE(foreignHost);
        EXPECT_EQ(foreignHost->status, 421);
        auto foreignOrigin = c.Get(path, {{"Origin", "http://evil.example"}});
        ASSERT_TRUE(foreignOrigin);
        EXPECT_EQ(foreignOrigin->status, 403);
        auto ownOrigin = c.Get(path, {{"Origin", "http://" + own}});
        ASSERT_TRUE(ownOrigin);
        EXPECT_EQ(ownOrigin->status, 200);
    }
    // A query naming a file is no version: the card comes whole, and names no file either.
    auto named = c.Get("/guide?known=../../Program%20Files/Velopis/trov_glyphs_eng.txt");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->status, 200);
    EXPECT_EQ(named->body.find("trov_"), std::string::npos);
    server.Stop();
}

}  // namespace
}  // namespace device
