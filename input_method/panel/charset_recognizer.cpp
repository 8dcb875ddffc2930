#include "panel/charset_recognizer.h"

#include <platform/clock.h>

#include <cstdio>

#include "glyphs/strokes_file_io.h"

namespace {

CharsetRecognizer Records[CharsetCount];
bool RecordsCreated = false;

void CreateEngineRecognizer(CharsetRecognizer& r) {
    r.Recognizer = nullptr;
    trov_create(&r.Recognizer);
    trov_set_coord_transform(r.Recognizer, 1.0f, 1.0f, 0, 0);
    r.ResultText[0] = 0;
    r.StrokeBegun = false;
    r.StrokeLost = false;
}

void ClearResult(CharsetRecognizer& r) {
    r.Candidates[0] = 0;
    r.Scores[0] = -1;
}

// The recognizers live as long as the library: they are destroyed when it is unloaded, after
// the last flow that could use them.
struct RecordsOwner {
    ~RecordsOwner() {
        if (!RecordsCreated) return;
        for (CharsetRecognizer& r : Records) trov_destroy(r.Recognizer);
        RecordsCreated = false;
    }
} Owner;

// Appends ASCII text to ResultText, never past its capacity (the last code unit stays NUL).
struct ResultWriter {
    CharsetRecognizer& r;
    int length = 0;
    void put(WCHAR c) {
        if (length + 1 < ResultTextCapacity) r.ResultText[length++] = c;
        r.ResultText[length] = 0;
    }
    void put(const char* text) {
        for (; *text; ++text) put(WCHAR(*text));
    }
};

}  // namespace

CharsetRecognizer* GetCharsetRecognizer(int32_t id, bool recreate) {
    if (!RecordsCreated) {
        RecordsCreated = true;
        for (CharsetRecognizer& r : Records) {
            CreateEngineRecognizer(r);
            ClearResult(r);
            r.BeginId = 0;
        }
    }
    if (id < 0 || id >= CharsetCount) return nullptr;
    CharsetRecognizer& r = Records[id];
    if (recreate) {
        trov_destroy(r.Recognizer);
        CreateEngineRecognizer(r);
    }
    return &r;
}

LPCWSTR WorkingStrokesFile(int32_t id) {
    if (id == HardCore) return HardCoreStrokesFile;
    for (const CharsetEntry& e : CharsetTable)
        if (e.CharsetId == id) return e.StrokesFile;
    return nullptr;
}

void LoadStrokesFile(CharsetRecognizer& r, LPCWSTR path) {
    LoadStrokesFromFile(r.Recognizer, path);
}

void SaveStrokesFile(CharsetRecognizer& r, LPCWSTR path) {
    SaveStrokesToFile(r.Recognizer, path);
}

void BeginStroke(CharsetRecognizer& r) {
    trov_get_sequence_id(r.Recognizer, &r.BeginId);
    trov_pen_down(r.Recognizer);
    r.StrokeBegun = true;
    r.StrokeLost = false;
}

void AddPoint(CharsetRecognizer& r, int32_t x, int32_t y) {
    if (!r.StrokeBegun) return;
    int32_t point[2] = {int16_t(x), int16_t(y)};
    trov_pen_move(r.Recognizer, point, 1);
}

void EndStrokeAndMatch(CharsetRecognizer& r) {
    if (!r.StrokeBegun) {
        // The recognizer was recreated after this stroke began: nothing of it reached the engine.
        ClearResult(r);
        r.ResultText[0] = 0;
        r.StrokeLost = true;
        return;
    }
    trov_pen_up(r.Recognizer);

    Match_record records[MaxCandidates];
    int32_t count = 0, begin = 0, end = 0;
    LARGE_INTEGER before, after, frequency;
    QueryPerformanceCounter(&before);
    trov_match_single_symbol(r.Recognizer, records, MaxCandidates, &count, &begin, &end);
    QueryPerformanceCounter(&after);
    QueryPerformanceFrequency(&frequency);

    // "%f" as the C library renders it: fixed notation, six decimals.
    const float seconds = frequency.QuadPart > 0
                              ? float(after.QuadPart - before.QuadPart) / float(frequency.QuadPart)
                              : 0.0f;
    char number[64];
    std::snprintf(number, sizeof number, "%f", double(seconds));
    ResultWriter text{r};
    text.put("elapsed ");
    text.put(number);
    text.put(" seconds\n");

    const int shown = count < 0 ? 0 : (count < MaxCandidates ? count : MaxCandidates);
    for (int i = 0; i < shown; ++i) {
        text.put("match ");
        text.put(WCHAR(records[i].code));
        text.put(", score ");
        std::snprintf(number, sizeof number, "%d", int(records[i].score));
        text.put(number);
        text.put("\n");
        r.Candidates[i] = WCHAR(records[i].code);
        r.Scores[i] = records[i].score;
    }
    r.Candidates[shown] = 0;
    r.Scores[shown] = -1;
}

int32_t LearnSymbol(CharsetRecognizer& r, WCHAR symbol) {
    int32_t end = 0;
    trov_get_sequence_id(r.Recognizer, &end);
    Symbol_value value{};
    value.kind = 0;
    value.code = symbol;
    return trov_add_symbol(r.Recognizer, uint32_t(r.BeginId), uint32_t(end), value);
}
