#include "dialog_template.h"

#include <gtest/gtest.h>
#include <platform/commctrl.h>
#include <platform/dialog.h>

#include <cstring>
#include <string>
#include <vector>

namespace platform::dialogs {
namespace {

ParseResult Parse(const std::string& text) {
    return ParseDialogTemplate(text.c_str(), text.size());
}

TEST(DialogTemplate, ReadsEveryStatement) {
    const std::string text =
        "# a comment\n"
        "DIALOG 1, 2, 139, 70\n"
        "STYLE WS_POPUP | WS_CAPTION | DS_CENTER | 0x4\n"
        "CAPTION \"Соединение с \\\"КПК\\\"\"\n"
        "FONT 8, \"MS Sans Serif\"\n"
        "BEGIN\n"
        "  CONTROL \"Отмена\", 2, BUTTON, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 73, 49, 50, 14\n"
        "  CONTROL \"\", 1000, \"msctls_progress32\", WS_VISIBLE | WS_BORDER, 7, 35, 175, 7\r\n"
        "  CONTROL \"a\\nb\\\\\", -1, STATIC, SS_CENTER, -3, 0, 0, 8\n"
        "END\n"
        "anything after END is not read";
    ParseResult r = Parse(text);
    ASSERT_TRUE(r.dialog) << r.error;
    const DialogTemplate& d = *r.dialog;
    EXPECT_EQ(d.x, 1);
    EXPECT_EQ(d.y, 2);
    EXPECT_EQ(d.cx, 139);
    EXPECT_EQ(d.cy, 70);
    EXPECT_EQ(d.style, DWORD(WS_POPUP | WS_CAPTION | DS_CENTER | 0x4));
    EXPECT_EQ(d.caption, u"Соединение с \"КПК\"");
    EXPECT_EQ(d.font_size, 8);
    EXPECT_EQ(d.font_name, u"MS Sans Serif");
    ASSERT_EQ(d.controls.size(), 3u);
    EXPECT_EQ(d.controls[0].text, u"Отмена");
    EXPECT_EQ(d.controls[0].id, 2);
    EXPECT_EQ(d.controls[0].class_name, u"BUTTON");
    EXPECT_EQ(d.controls[0].style, DWORD(WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    EXPECT_EQ(d.controls[0].x, 73);
    EXPECT_EQ(d.controls[0].cy, 14);
    EXPECT_EQ(d.controls[1].class_name, PROGRESS_CLASSW);
    EXPECT_EQ(d.controls[1].style, DWORD(WS_CHILD | WS_VISIBLE | WS_BORDER));
    EXPECT_EQ(d.controls[2].text, u"a\nb\\");
    EXPECT_EQ(d.controls[2].id, -1);
    EXPECT_EQ(d.controls[2].x, -3);
}

TEST(DialogTemplate, DefaultsWithoutOptionalStatements) {
    ParseResult r = Parse("DIALOG 0, 0, 10, 10\nBEGIN\nEND\n");
    ASSERT_TRUE(r.dialog) << r.error;
    EXPECT_EQ(r.dialog->caption, u"");
    EXPECT_EQ(r.dialog->font_name, u"System");
    EXPECT_EQ(r.dialog->font_size, 8);
    EXPECT_TRUE(r.dialog->controls.empty());
}

TEST(DialogTemplate, RefusesMalformedTemplates) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"empty", "", "line 0: END expected"},
        {"no DIALOG first", "BEGIN\nEND\n", "line 1: DIALOG expected"},
        {"no END", "DIALOG 0, 0, 1, 1\nBEGIN\nCONTROL \"\", 1, STATIC, 0, 0, 0, 1, 1\n",
         "line 3: END expected"},
        {"missing size", "DIALOG 0, 0, 1\nBEGIN\nEND\n", "line 1: ',' expected"},
        {"negative width", "DIALOG 0, 0, -1, 1\nBEGIN\nEND\n", "line 1: number out of range"},
        {"coordinate too large", "DIALOG 40000, 0, 1, 1\nBEGIN\nEND\n",
         "line 1: number out of range"},
        {"unknown style", "DIALOG 0, 0, 1, 1\nSTYLE WS_FANCY\nBEGIN\nEND\n",
         "line 2: unknown style WS_FANCY"},
        {"unknown class", "DIALOG 0,0,1,1\nBEGIN\nCONTROL \"\", 1, LISTVIEW, 0, 0, 0, 1, 1\nEND\n",
         "line 3: unknown class LISTVIEW"},
        {"unterminated text", "DIALOG 0,0,1,1\nCAPTION \"abc\nBEGIN\nEND\n",
         "line 2: unterminated text"},
        {"bad escape", "DIALOG 0,0,1,1\nCAPTION \"a\\tb\"\nBEGIN\nEND\n", "line 2: unknown escape"},
        {"bad UTF-8", "DIALOG 0,0,1,1\nCAPTION \"\xD0\"\nBEGIN\nEND\n",
         "line 2: text is not UTF-8"},
        {"overlong UTF-8", "DIALOG 0,0,1,1\nCAPTION \"\xC0\xAF\"\nBEGIN\nEND\n",
         "line 2: text is not UTF-8"},
        {"control before BEGIN", "DIALOG 0,0,1,1\nCONTROL \"\", 1, STATIC, 0, 0, 0, 1, 1\n",
         "line 2: unexpected CONTROL"},
        {"header after BEGIN", "DIALOG 0,0,1,1\nBEGIN\nCAPTION \"x\"\nEND\n",
         "line 3: unexpected CAPTION"},
        {"trailing text", "DIALOG 0,0,1,1 extra\nBEGIN\nEND\n",
         "line 1: unexpected text at end of line"},
        {"stray character", "DIALOG 0,0,1,1\nSTYLE WS_POPUP & WS_CAPTION\nBEGIN\nEND\n",
         "line 2: unexpected character '&'"},
        {"huge number", "DIALOG 0,0,1,1\nSTYLE 0x1FFFFFFFF\nBEGIN\nEND\n",
         "line 2: number too large"},
        {"font size zero", "DIALOG 0,0,1,1\nFONT 0, \"System\"\nBEGIN\nEND\n",
         "line 2: number out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParseResult r = Parse(c.text);
        EXPECT_FALSE(r.dialog);
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(DialogTemplate, NeverReadsPastItsBound) {
    // The bound cuts the template before its END: it must be refused, not read on.
    const std::string text = "DIALOG 0, 0, 1, 1\nBEGIN\nEND\n";
    for (size_t n = 0; n < text.size() - 1; ++n) {
        SCOPED_TRACE(n);
        std::string cut = text.substr(0, n);
        ParseResult r = ParseDialogTemplate(cut.data(), cut.size());
        EXPECT_FALSE(r.dialog);
    }
    // A zero byte ends the template as the bound does.
    std::string with_zero = "DIALOG 0, 0, 1, 1\nBEGIN\n";
    with_zero.push_back('\0');
    with_zero += "END\n";
    EXPECT_FALSE(ParseDialogTemplate(with_zero.data(), with_zero.size()).dialog);
}

TEST(DialogTemplate, ReadsNothingPastTheLettersOfEnd) {
    // The bound lies right after END: the parser must not look for a line end beyond it.
    const std::string text = "DIALOG 0, 0, 1, 1\nBEGIN\n  END";
    std::vector<char> exact(text.begin(), text.end());
    EXPECT_TRUE(ParseDialogTemplate(exact.data(), exact.size()).dialog);
    // What follows the letters is never looked at, not even the rest of their line.
    const std::string longer = "DIALOG 0, 0, 1, 1\nBEGIN\nEND of the template \xFF\xFF";
    ParseResult r = ParseDialogTemplate(longer.data(), longer.size());
    ASSERT_TRUE(r.dialog) << r.error;
    EXPECT_TRUE(r.dialog->controls.empty());
}

TEST(DialogTemplate, AcceptsFourByteCharactersAsSurrogatePairs) {
    ParseResult r = Parse("DIALOG 0,0,1,1\nCAPTION \"\xF0\x9F\x98\x80\"\nBEGIN\nEND\n");
    ASSERT_TRUE(r.dialog) << r.error;
    EXPECT_EQ(r.dialog->caption, std::u16string({char16_t(0xD83D), char16_t(0xDE00)}));
}

}  // namespace
}  // namespace platform::dialogs
