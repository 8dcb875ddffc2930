#include "dialog_template.h"

#include <platform/commctrl.h>
#include <platform/dialog.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform::dialogs {
namespace {

struct NamedStyle {
    const char* name;
    DWORD value;
};

constexpr NamedStyle kStyles[] = {
    {"WS_POPUP", WS_POPUP},
    {"WS_CHILD", WS_CHILD},
    {"WS_VISIBLE", WS_VISIBLE},
    {"WS_DISABLED", WS_DISABLED},
    {"WS_CAPTION", WS_CAPTION},
    {"WS_BORDER", WS_BORDER},
    {"WS_SYSMENU", WS_SYSMENU},
    {"WS_VSCROLL", WS_VSCROLL},
    {"WS_HSCROLL", WS_HSCROLL},
    {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},
    {"DS_SETFONT", DS_SETFONT},
    {"DS_MODALFRAME", DS_MODALFRAME},
    {"DS_SETFOREGROUND", DS_SETFOREGROUND},
    {"DS_CENTER", DS_CENTER},
    {"SS_LEFT", SS_LEFT},
    {"SS_CENTER", SS_CENTER},
    {"SS_RIGHT", SS_RIGHT},
    {"SS_NOPREFIX", SS_NOPREFIX},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    {"ES_LEFT", ES_LEFT},
    {"ES_CENTER", ES_CENTER},
    {"ES_RIGHT", ES_RIGHT},
    {"ES_UPPERCASE", ES_UPPERCASE},
    {"ES_LOWERCASE", ES_LOWERCASE},
    {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    {"CBS_SIMPLE", CBS_SIMPLE},
    {"CBS_DROPDOWN", CBS_DROPDOWN},
    {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
    {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL},
    {"CBS_SORT", CBS_SORT},
    {"CBS_UPPERCASE", CBS_UPPERCASE},
    {"CBS_LOWERCASE", CBS_LOWERCASE},
    {"TBS_HORZ", TBS_HORZ},
    {"TBS_AUTOTICKS", TBS_AUTOTICKS},
    {"TBS_NOTICKS", TBS_NOTICKS},
    {"PBS_SMOOTH", PBS_SMOOTH},
};

struct NamedClass {
    const char* name;
    const char16_t* class_name;
};

constexpr NamedClass kClasses[] = {
    {"STATIC", u"STATIC"},     {"BUTTON", u"BUTTON"},         {"EDIT", u"EDIT"},
    {"COMBOBOX", u"COMBOBOX"}, {"TRACKBAR", TRACKBAR_CLASSW}, {"PROGRESS", PROGRESS_CLASSW},
};

enum class TokenKind { word, number, text, comma, bar, end };

struct Token {
    explicit Token(TokenKind k) : kind(k) {}
    TokenKind kind;
    std::string word;
    long long number = 0;
    std::u16string text;
};

// Appends the UTF-16 form of one UTF-8 sequence starting at s[i]; false if it is malformed.
bool DecodeUtf8(const std::string& s, size_t& i, std::u16string& out) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    int extra = lead < 0x80           ? 0
                : (lead >> 5) == 0x6  ? 1
                : (lead >> 4) == 0xE  ? 2
                : (lead >> 3) == 0x1E ? 3
                                      : -1;
    if (extra < 0 || i + extra >= s.size()) return false;
    uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) return false;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (code < kMin[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (code >= 0x10000) {
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(code));
    }
    i += extra + 1;
    return true;
}

// Splits one line into tokens; false with `error` set on a malformed one.
bool Tokenize(const std::string& line, std::vector<Token>& tokens, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == ',') {
            tokens.push_back(Token(TokenKind::comma));
            ++i;
        } else if (c == '|') {
            tokens.push_back(Token(TokenKind::bar));
            ++i;
        } else if (c == '"') {
            Token t(TokenKind::text);
            ++i;
            for (;;) {
                if (i >= line.size()) {
                    error = "unterminated text";
                    return false;
                }
                char d = line[i];
                if (d == '"') {
                    ++i;
                    break;
                }
                if (d == '\\') {
                    if (i + 1 >= line.size()) {
                        error = "unterminated text";
                        return false;
                    }
                    char e = line[i + 1];
                    if (e == 'n') {
                        t.text.push_back(u'\n');
                    } else if (e == '"' || e == '\\') {
                        t.text.push_back(static_cast<char16_t>(e));
                    } else {
                        error = "unknown escape";
                        return false;
                    }
                    i += 2;
                } else if (!DecodeUtf8(line, i, t.text)) {
                    error = "text is not UTF-8";
                    return false;
                }
            }
            tokens.push_back(std::move(t));
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            Token t(TokenKind::number);
            bool negative = c == '-';
            if (negative) ++i;
            int base = 10;
            if (i + 1 < line.size() && line[i] == '0' &&
                (line[i + 1] == 'x' || line[i + 1] == 'X')) {
                base = 16;
                i += 2;
            }
            size_t digits = 0;
            long long value = 0;
            while (i < line.size()) {
                char d = line[i];
                int v = d >= '0' && d <= '9'   ? d - '0'
                        : d >= 'a' && d <= 'f' ? d - 'a' + 10
                        : d >= 'A' && d <= 'F' ? d - 'A' + 10
                                               : 99;
                if (v >= base) break;
                value = value * base + v;
                if (value > 0xFFFFFFFFLL) {
                    error = "number too large";
                    return false;
                }
                ++digits;
                ++i;
            }
            if (digits == 0) {
                error = "bad number";
                return false;
            }
            t.number = negative ? -value : value;
            tokens.push_back(std::move(t));
        } else if (c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            Token t(TokenKind::word);
            while (i < line.size() &&
                   (line[i] == '_' || std::isalnum(static_cast<unsigned char>(line[i]))))
                t.word.push_back(line[i++]);
            tokens.push_back(std::move(t));
        } else {
            error = std::string("unexpected character '") + c + "'";
            return false;
        }
    }
    tokens.push_back(Token(TokenKind::end));
    return true;
}

class LineParser {
  public:
    explicit LineParser(const std::vector<Token>& tokens) : tokens_(tokens) {}

    bool Text(std::u16string& out) {
        if (Peek().kind != TokenKind::text) return Fail("text expected");
        out = tokens_[pos_++].text;
        return true;
    }
    bool Number(long long min, long long max, int& out) {
        if (Peek().kind != TokenKind::number) return Fail("number expected");
        long long v = tokens_[pos_++].number;
        if (v < min || v > max) return Fail("number out of range");
        out = static_cast<int>(v);
        return true;
    }
    bool Style(DWORD& out) {
        out = 0;
        for (;;) {
            const Token& t = Peek();
            if (t.kind == TokenKind::number) {
                if (t.number < 0) return Fail("negative style");
                out |= static_cast<DWORD>(t.number);
            } else if (t.kind == TokenKind::word) {
                auto value = StyleByName(t.word);
                if (!value) return Fail("unknown style " + t.word);
                out |= *value;
            } else {
                return Fail("style expected");
            }
            ++pos_;
            if (Peek().kind != TokenKind::bar) return true;
            ++pos_;
        }
    }
    bool ClassName(std::u16string& out) {
        const Token& t = Peek();
        if (t.kind == TokenKind::text) {
            out = t.text;
            ++pos_;
            return !out.empty() || Fail("empty class name");
        }
        if (t.kind == TokenKind::word) {
            for (const auto& c : kClasses) {
                if (t.word == c.name) {
                    out = c.class_name;
                    ++pos_;
                    return true;
                }
            }
            return Fail("unknown class " + t.word);
        }
        return Fail("class expected");
    }
    bool Comma() {
        if (Peek().kind != TokenKind::comma) return Fail("',' expected");
        ++pos_;
        return true;
    }
    bool End() { return Peek().kind == TokenKind::end || Fail("unexpected text at end of line"); }
    bool Rect(int& x, int& y, int& cx, int& cy) {
        return Number(-32768, 32767, x) && Comma() && Number(-32768, 32767, y) && Comma() &&
               Number(0, 32767, cx) && Comma() && Number(0, 32767, cy);
    }
    const std::string& error() const { return error_; }

  private:
    const Token& Peek() const { return tokens_[pos_]; }
    bool Fail(std::string what) {
        if (error_.empty()) error_ = std::move(what);
        return false;
    }
    const std::vector<Token>& tokens_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

std::optional<DWORD> StyleByName(const std::string& name) {
    for (const auto& s : kStyles)
        if (name == s.name) return s.value;
    return std::nullopt;
}

ParseResult ParseDialogTemplate(const char* text, size_t max_bytes) {
    enum class Stage { start, header, body, done } stage = Stage::start;
    DialogTemplate dialog;
    size_t at = 0;
    int line_number = 0;
    auto fail = [&](const std::string& what) {
        return ParseResult{std::nullopt, "line " + std::to_string(line_number) + ": " + what};
    };
    while (stage != Stage::done) {
        if (at >= max_bytes || text[at] == '\0') return fail("END expected");
        size_t end = at;
        while (end < max_bytes && text[end] != '\0' && text[end] != '\n') {
            ++end;
            // A template given by pointer alone may end right after its END, without a line
            // end: nothing past those three letters is read.
            if (stage == Stage::body && end - at >= 3 &&
                std::string_view(text + end - 3, 3) == "END" &&
                std::string_view(text + at, end - at).find_first_not_of(" \t") == end - at - 3)
                break;
        }
        std::string line(text + at, end - at);
        at = end < max_bytes && text[end] == '\n' ? end + 1 : end;
        ++line_number;

        std::vector<Token> tokens;
        std::string error;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        if (!Tokenize(line, tokens, error)) return fail(error);
        if (tokens[0].kind != TokenKind::word) return fail("statement expected");
        const std::string& keyword = tokens[0].word;
        std::vector<Token> rest(tokens.begin() + 1, tokens.end());
        LineParser p(rest);
        bool ok = true;
        if (stage == Stage::start) {
            if (keyword != "DIALOG") return fail("DIALOG expected");
            ok = p.Rect(dialog.x, dialog.y, dialog.cx, dialog.cy) && p.End();
            stage = Stage::header;
        } else if (stage == Stage::header && keyword == "STYLE") {
            ok = p.Style(dialog.style) && p.End();
        } else if (stage == Stage::header && keyword == "CAPTION") {
            ok = p.Text(dialog.caption) && p.End();
        } else if (stage == Stage::header && keyword == "FONT") {
            ok = p.Number(1, 72, dialog.font_size) && p.Comma() && p.Text(dialog.font_name) &&
                 p.End();
        } else if (stage == Stage::header && keyword == "BEGIN") {
            ok = p.End();
            stage = Stage::body;
        } else if (stage == Stage::body && keyword == "CONTROL") {
            ControlTemplate c;
            ok = p.Text(c.text) && p.Comma() && p.Number(-32768, 65535, c.id) && p.Comma() &&
                 p.ClassName(c.class_name) && p.Comma() && p.Style(c.style) && p.Comma() &&
                 p.Rect(c.x, c.y, c.cx, c.cy) && p.End();
            c.style |= WS_CHILD;
            if (ok) dialog.controls.push_back(std::move(c));
        } else if (stage == Stage::body && keyword == "END") {
            ok = p.End();
            stage = Stage::done;
        } else {
            return fail("unexpected " + keyword);
        }
        if (!ok) return fail(p.error());
    }
    return ParseResult{std::move(dialog), {}};
}

}  // namespace platform::dialogs
