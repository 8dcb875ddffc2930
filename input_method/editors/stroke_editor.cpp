#include "editors/stroke_editor.h"

#include <platform/clock.h>
#include <platform/window.h>

#include <string>

#include "editors/editor_dialogs.h"
#include "editors/stroke_buffer.h"
#include "editors/symbol_editor.h"
#include "glyphs/glyph_set.h"
#include "panel/charset_recognizer.h"
#include "resources/dialogs/dialog_ids.h"

namespace {

using namespace stroke_editor_dialog;

// Pen timing, kept across stroke editors for the life of the process.
LONGLONG LastPenUp = 0;
LONGLONG PenDownTime = 0;
bool PenWentDown = false;  // false until the first pen-down in a stroke editor

StrokeEditorMode Mode = ModeAdd;

// Entries still free in StrokeBuffer after DrawEnd.
ptrdiff_t FreeEntries() {
    return GlyphCapacity - (DrawEnd - StrokeBuffer);
}

void RepaintNow(HWND dialog) {
    InvalidateRect(dialog, nullptr, TRUE);
    UpdateWindow(dialog);
}

LONGLONG Counter() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

void OnPenDown(HWND dialog, LPARAM position) {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    PenDownTime = Counter();
    if (!PenWentDown) {
        PenWentDown = true;
        return;
    }
    float pause =
        static_cast<float>(PenDownTime - LastPenUp) / static_cast<float>(frequency.QuadPart);
    if (pause < JoinPause) {
        // A separator and the pen-down point, when they and the end mark still fit.
        if (FreeEntries() >= 3) {
            *DrawEnd++ = GlyphSeparator;
            *DrawEnd++ = GlyphEntry{LOWORD(position), HIWORD(position)};
        }
    } else {
        DrawEnd = StrokeBuffer;
        RepaintNow(dialog);
    }
}

void OnPenMove(HWND dialog) {
    POINT samples[64];
    UINT got = 0;
    do {
        got = 0;
        if (!GetMouseMovePoints(samples, 64, &got)) return;
        for (UINT i = 0; i < got; ++i) {
            // Room is kept for a separator, a pen-down point and the end mark; the rest is dropped.
            if (FreeEntries() <= 3) continue;
            POINT p{samples[i].x / 4, samples[i].y / 4};
            ScreenToClient(dialog, &p);
            *DrawEnd++ = GlyphEntry{p.x, p.y};
        }
    } while (got == 64);
}

void OnPenUp(HWND dialog) {
    *DrawEnd = GlyphEnd;
    RepaintNow(dialog);
    LastPenUp = Counter();
}

void Open(HWND dialog, LPARAM mode) {
    InitDoneButton(dialog);
    Mode = mode == ModeReplace ? ModeReplace : ModeAdd;
    DrawEnd = StrokeBuffer;
    *DrawEnd = GlyphEnd;
    InvalidateRect(dialog, nullptr, TRUE);
    int32_t index = 0;
    DWORD count = 0;
    WCHAR symbol = 0;
    EditedGlyphSet->GetEditState(&index, &count, &symbol);
    SetDlgItemTextW(dialog, SymbolLabel, ShownSymbol(symbol).c_str());
    std::u16string number = count == 0 ? u"1" : FormatText(u"%d", 0, {index});
    SetDlgItemTextW(dialog, NumberLabel, number.c_str());
}

// The symbol and score of the first "match %c, score %d" line of a recognizer's result text.
bool FirstMatch(const WCHAR* text, WCHAR& symbol, int32_t& score) {
    static const std::u16string kMatch = u"match ", kScore = u", score ";
    std::u16string all = text;
    for (size_t line = 0; line < all.size();) {
        size_t end = all.find(u'\n', line);
        if (end == std::u16string::npos) end = all.size();
        std::u16string_view l(all.data() + line, end - line);
        if (l.size() > kMatch.size() + kScore.size() && l.substr(0, kMatch.size()) == kMatch &&
            l.substr(kMatch.size() + 1, kScore.size()) == kScore) {
            std::u16string_view digits = l.substr(kMatch.size() + 1 + kScore.size());
            bool negative = !digits.empty() && digits[0] == u'-';
            if (negative) digits.remove_prefix(1);
            if (digits.empty() || digits[0] < u'0' || digits[0] > u'9') return false;
            long long value = 0;
            for (char16_t d : digits) {
                if (d < u'0' || d > u'9' || value > 0x7FFFFFFF) break;
                value = value * 10 + (d - u'0');
            }
            symbol = l[kMatch.size()];
            score = static_cast<int32_t>(negative ? -value : value);
            return true;
        }
        line = end + 1;
    }
    return false;
}

}  // namespace

void CommitNewGlyph() {
    const CharsetEntry* entry = CurrentEditEntry();
    if (!entry || !EditedGlyphSet) return;
    CharsetRecognizer* r = GetCharsetRecognizer(entry->CharsetId, false);
    if (!r) return;
    BeginStroke(*r);
    for (int i = 0; i < GlyphCapacity && !IsGlyphEnd(StrokeBuffer[i]); ++i) {
        if (IsGlyphSeparator(StrokeBuffer[i])) continue;
        AddPoint(*r, StrokeBuffer[i].x - DrawFrame.left, StrokeBuffer[i].y - DrawFrame.top);
    }
    EndStrokeAndMatch(*r);

    WCHAR similar = 0;
    int32_t score = 0;
    if (FirstMatch(r->ResultText, similar, score) && score < SimilarScore) {
        std::u16string message = FormatText(
            u"Внимание! Похожий росчерк уже назначен символу \"%c\". Назначение данного росчерка "
            u"невозможно.",
            similar);
        MessageBoxW(GetForegroundWindow(), message.c_str(), u"Внимание!", MB_OK);
        return;
    }

    EditedGlyphSet->AppendGlyph(&StrokeBuffer, GlyphCapacity, DrawToViewOffset);
    int32_t index = 0;
    DWORD count = 0;
    WCHAR symbol = 0;
    EditedGlyphSet->GetEditState(&index, &count, &symbol);
    LearnSymbol(*r, symbol);
    SaveStrokesFile(*r, entry->StrokesFile);
    MarkStrokesChanged();
    EditedGlyphSet->CopyCurrentGlyph(&StrokeBuffer, &DrawEnd, GlyphCapacity);
}

void CommitReplacedGlyph() {
    if (!EditedGlyphSet || EditedGlyphSet->EditCursor == EditedGlyphSet->EditList.end()) return;
    EditedGlyphSet->ReplaceCurrentGlyph(&StrokeBuffer, &DrawEnd, GlyphCapacity, DrawToViewOffset);
    EditedGlyphSet->CopyCurrentGlyph(&StrokeBuffer, &DrawEnd, GlyphCapacity);
}

namespace {

CommandResult Command(HWND dialog, WORD id, WORD) {
    switch (id) {
        case ClearButton:
            DrawEnd = StrokeBuffer;
            RepaintNow(dialog);
            return CommandResult::Repaint;
        case OkButton:
            // An empty drawing (nothing since the editor opened or since "Очистить") changes
            // nothing: the editor just closes.
            if (DrawEnd != StrokeBuffer) {
                if (Mode == ModeReplace) {
                    CommitReplacedGlyph();
                } else {
                    CommitNewGlyph();
                }
            }
            EndDialog(dialog, 0);
            return CommandResult::Done;
        case CancelButton:
        case IDOK:
            EndDialog(dialog, 0);
            return CommandResult::Done;
    }
    return CommandResult::Done;
}

void Pen(HWND dialog, UINT message, LPARAM lparam) {
    if (message == WM_LBUTTONDOWN)
        OnPenDown(dialog, lparam);
    else if (message == WM_MOUSEMOVE)
        OnPenMove(dialog);
    else
        OnPenUp(dialog);
}

}  // namespace

INT_PTR CALLBACK StrokeEditorProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    return GlyphDialogMessage(dialog, message, wparam, lparam, DrawFrame, Open, Command, Pen);
}
