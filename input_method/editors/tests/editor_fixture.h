// A device with small character sets installed, the settings provisioned and the panel's
// recognizers loaded, on which the editor dialogs run as a person would use them: the dialog
// chain opened from the settings dialog as UserOptionsDlg opens it, pen and keys injected between
// the dialog loop's idle moments, message boxes answered by a responder.
#pragma once

#include <gtest/gtest.h>
#include <platform/control/inspection.h>
#include <platform/commctrl.h>
#include <platform/control/clock.h>
#include <platform/control/input.h>
#include <platform/control/message_boxes.h>
#include <platform/control/pump.h>
#include <platform/control/registry.h>
#include <platform/control/sip.h>
#include <platform/dialog.h>
#include <platform/registry.h>
#include <platform/window.h>

#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dialog_script.h"
#include "editors/editor_dialogs.h"
#include "editors/settings_dialog.h"
#include "editors/stroke_buffer.h"
#include "editors/stroke_editor.h"
#include "editors/symbol_editor.h"
#include "glyphs/glyph_set.h"
#include "glyphs/training.h"
#include "panel/charset_recognizer.h"
#include "resources/dialogs/dialog_ids.h"
#include "settings/charsets.h"
#include "settings/registration.h"
#include "settings/settings_store.h"

namespace editor_test {

using dialog_test::Centre;
using dialog_test::Script;
using dialog_test::Tap;
using dialog_test::TapItem;

// One pen stroke of a drawing, in the dialog's client pixels.
using Stroke = std::vector<POINT>;

// Glyph text of a glyphs file for one symbol, points in file coordinates (ViewFrame-relative).
inline std::string GlyphRecord(char16_t symbol, const std::vector<Stroke>& strokes) {
    std::string utf8;
    if (symbol < 0x80) {
        utf8 = std::string(1, char(symbol));
    } else {
        utf8 = {char(0xC0 | (symbol >> 6)), char(0x80 | (symbol & 0x3F))};
    }
    std::string text = "#Char " + utf8 + "\n";
    for (size_t s = 0; s < strokes.size(); ++s) {
        if (s > 0) text += "-2,-2;";
        for (POINT p : strokes[s]) text += std::to_string(p.x) + "," + std::to_string(p.y) + ";";
    }
    return text + "-1,-1;\n";
}

inline Stroke Line(POINT from, POINT to, int steps = 12) {
    Stroke s;
    for (int i = 0; i <= steps; ++i)
        s.push_back(
            POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    return s;
}

// The fixture sets, in file coordinates: digits "1" (a down stroke), "7" and "-"; the other sets
// get a letter or two so that every file exists.
inline std::string NumbersGlyphs() {
    return GlyphRecord(u'1', {Line({50, 5}, {50, 75})}) +
           GlyphRecord(u'1', {Line({45, 5}, {48, 75})}) +
           GlyphRecord(u'7', {Line({20, 10}, {80, 10}), Line({80, 10}, {40, 75})}) +
           GlyphRecord(u'-', {Line({10, 40}, {90, 40})});
}

class EditorTest : public dialog_test::DialogFixture {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        std::filesystem::create_directories(root_ / "Program Files" / "Velopis");
        Install(u"nums", NumbersGlyphs(),
                NumbersGlyphs() + GlyphRecord(u'0', {Line({20, 20}, {70, 60})}));
        Install(u"eng", GlyphRecord(u'a', {Line({10, 10}, {60, 60})}),
                GlyphRecord(u'b', {Line({10, 60}, {60, 10})}));
        Install(u"rus", GlyphRecord(0x436, {Line({10, 10}, {60, 60})}),
                GlyphRecord(0x44F, {Line({60, 10}, {10, 60})}));
        Install(u"punct", GlyphRecord(u'.', {Line({50, 50}, {52, 52})}),
                GlyphRecord(u',', {Line({50, 50}, {45, 60})}));
        Install(u"hard", GlyphRecord(u's', {Line({10, 40}, {90, 40})}),
                GlyphRecord(u's', {Line({10, 40}, {90, 40})}));
        HKEY classes = nullptr;
        RegCreateKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &classes, nullptr);
        RegCloseKey(classes);
        RegisterServer(VelopisClassIdText);
        CreateSettingsKey();
        WriteDefaultSettings();
        for (int32_t id = 0; id < CharsetCount; ++id)
            LoadStrokesFile(*GetCharsetRecognizer(id, true), WorkingStrokesFile(id));
        platform::control::SetMessageBoxResponder(
            [this](const platform::control::MessageBoxRecord& r) {
                int answer =
                    answers_.empty() ? (r.flags & MB_YESNO ? IDNO : IDOK) : answers_.front();
                if (!answers_.empty()) answers_.pop_front();
                return answer;
            });
        CurrentEditCharset = -1;
        // The stroke editor's pen timing lives as long as the process, while each device starts
        // its clock afresh: every test starts later than the ones before ended, so that no
        // drawing continues one of an earlier test.
        static uint64_t later = 0;
        later += 1000000;
        platform::control::AdvanceClock(later);
    }
    void TearDown() override {
        delete EditedGlyphSet;
        EditedGlyphSet = nullptr;
        FreeStrokeBuffer();
        DialogFixture::TearDown();
    }

    // Working and default copies of a set's glyphs file, with strokes files trained from them.
    void Install(std::u16string stem, const std::string& working, const std::string& defaults) {
        Put(u"\\Program Files\\Velopis\\trov_glyphs_" + stem + u".txt", working);
        Put(u"\\Program Files\\Velopis\\__trov_glyphs_" + stem + u".txt", defaults);
        for (std::u16string prefix : {u"", u"__"}) {
            GlyphSet set;
            set.ReadGlyphsFile(
                (u"\\Program Files\\Velopis\\" + prefix + u"trov_glyphs_" + stem + u".txt")
                    .c_str());
            Train(set, (u"\\Program Files\\Velopis\\" + prefix + u"trov_strokes_" + stem + u".txt")
                           .c_str());
        }
    }

    std::filesystem::path Host(const std::u16string& handheld) const {
        return *platform::control::HostPath(handheld);
    }
    void Put(const std::u16string& handheld, const std::string& bytes) const {
        std::ofstream(Host(handheld), std::ios::binary) << bytes;
    }
    std::string Get(const std::u16string& handheld) const {
        std::ifstream in(Host(handheld), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Every file of the install folder by name, with its bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (auto& e : std::filesystem::directory_iterator(root_ / "Program Files" / "Velopis"))
            files[e.path().filename().string()] =
                Get(u"\\Program Files\\Velopis\\" + e.path().filename().u16string());
        return files;
    }

    static SettingsRecord Settings() {
        SettingsRecord s;
        LoadSettings(s);
        return s;
    }
    static void StoreDelay(DWORD delay, DWORD need_update = 0) {
        SettingsRecord s;
        LoadSettings(s);
        s.Delay = delay;
        s.IsNeedUpdate = need_update;
        SaveSettings(s);
    }

    // The settings dialog as UserOptionsDlg runs it; the script drives it meanwhile.
    INT_PTR RunSettings() {
        AllocateStrokeBuffer();
        INT_PTR result = RunModuleDialog(nullptr, settings_dialog::Resource, SettingsDialogProc, 0);
        FreeStrokeBuffer();
        return result;
    }

    // The one message box the run showed, with this text and the "Внимание!" caption every
    // editor gives its warnings and questions; null (and a failure) unless exactly one was shown.
    static const platform::control::MessageBoxRecord* ExpectOneWarning(const std::u16string& text) {
        const auto& boxes = platform::control::MessageBoxes();
        EXPECT_EQ(boxes.size(), 1u);
        if (boxes.size() != 1) return nullptr;
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].caption, u"Внимание!");
        return &boxes[0];
    }

    // The dialog on top: the one the person sees and taps.
    static HWND Top() { return GetForegroundWindow(); }
    static std::u16string Caption(HWND window) {
        WCHAR text[64] = {};
        GetWindowTextW(window, text, 64);
        return text;
    }
    static std::u16string Text(HWND dialog, int id) {
        WCHAR text[64] = {};
        GetDlgItemTextW(dialog, id, text, 64);
        return text;
    }
    static bool Enabled(HWND dialog, int id) {
        return IsWindowEnabled(GetDlgItem(dialog, id)) != 0;
    }
    static std::vector<std::u16string> ComboItems(HWND dialog, int id) {
        std::vector<std::u16string> items;
        LRESULT n = SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            WCHAR text[64] = {};
            SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }

    // Opens a combo box's list with the pen; the next step chooses from it.
    static void OpenCombo(HWND dialog, int id) { TapItem(dialog, id); }
    // Taps the list's row that shows `item` (the list lies right below the box, one line a row).
    static void ChooseFromOpenCombo(HWND dialog, int id, const std::u16string& item) {
        HWND combo = GetDlgItem(dialog, id);
        LRESULT index = SendMessageW(combo, CB_FINDSTRINGEXACT, WPARAM(-1),
                                     reinterpret_cast<LPARAM>(item.c_str()));
        ASSERT_NE(index, CB_ERR);
        RECT box{};
        GetWindowRect(combo, &box);
        int line = box.bottom - box.top - 6;
        Tap(POINT{box.left + 8, box.bottom + 1 + int(index) * line + line / 2});
    }

    // One drawing step: a pen stroke through the given client points of the dialog on top, its
    // samples buffered with the move, as the touch screen delivers them.
    static void Draw(const Stroke& stroke) {
        HWND d = Top();
        auto screen = [d](POINT p) {
            ClientToScreen(d, &p);
            return p;
        };
        std::vector<POINT> samples;
        for (size_t i = 1; i < stroke.size(); ++i) {
            POINT s = screen(stroke[i]);
            samples.push_back(POINT{s.x * 4 + 1, s.y * 4 + 2});
        }
        platform::control::InjectPenDown(screen(stroke.front()));
        platform::control::InjectPenMove(screen(stroke.back()), samples);
        platform::control::InjectPenUp(screen(stroke.back()));
    }

    std::deque<int> answers_;  // message box answers, in order; then No for questions, else OK
};

}  // namespace editor_test
