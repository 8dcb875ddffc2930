// The choice a finished stroke makes: a gesture's action or one character, what it sends to the
// host and how the panel's modes change. Pure: the result depends on the arguments alone (and on
// the key maps, which BuildKeyMaps must have filled), so the panel's output and the accuracy
// benchmark make the same choice.
#pragma once

#include <platform/wintypes.h>

#include <cstdint>

inline constexpr int32_t GestureScoreLimit = 30000;    // a gesture is taken below this score
inline constexpr int32_t CharacterScoreLimit = 60000;  // a character is taken up to this score

enum CaseModeId : int32_t { LowerCase = 0, OneCapital = 1, Capitals = 2 };

// The best candidate of one recognizer's match: code 0 and score -1 when it found none.
struct BestResult {
    WCHAR code = 0;
    int32_t score = -1;
};

// The panel's modes, as a stroke finds them and as it leaves them.
struct StrokeModes {
    int32_t charset = 0;       // the set the stroke was read in (a CharsetId)
    int32_t savedCharset = 0;  // the zone's set, taken back after a Punct character
    int32_t inputLanguage = 0;
    int32_t caseMode = 0;       // a CaseModeId
    bool capitalTaken = false;  // the character being written has used up one-capital mode
};

struct StrokeInput {
    BestResult gesture;    // the gesture set's best for the stroke
    BestResult character;  // the best of the set the stroke was read in
    // The set lost the stroke to a reload between its pen-down and pen-up: nothing is sent.
    bool strokeLost = false;
    // The stroke continues a character: its ink was read together with the first stroke's.
    bool continued = false;
    // That first stroke typed a character, which the continuation replaces (with a backspace).
    bool firstStrokeTyped = false;
    // What the set found for the ink after the first stroke alone, once a decision has asked
    // for it (ReadLaterStrokes).
    bool laterStrokesRead = false;
    WCHAR laterStrokes = 0;
    StrokeModes modes;
};

struct StrokeDecision {
    enum Kind {
        Nothing,    // no gesture and no character: the stroke is rejected
        Gesture,    // the gesture's action; the panel is repainted
        Character,  // one character
        // The set found nothing for the whole ink: read the ink after the first stroke alone
        // and decide again with laterStrokesRead set. Nothing else of this result applies.
        ReadLaterStrokes,
    } kind = Nothing;
    WCHAR gesture = 0;       // the gesture's symbol (Gesture)
    bool backspace = false;  // take the first stroke's character back before sending
    // One SendCharEvents(vk, keyFlags, 1, {keyFlags}, {character}) when send is set.
    bool send = false;
    UINT vk = 0;
    UINT keyFlags = 0;
    UINT character = 0;
    // The stroke typed a character that a continuation may replace.
    bool typed = false;
    // The stroke and the gesture before it are one character: the gesture's effect is taken
    // back (its space or Enter by the backspace, a held backspace never sent, the modes it
    // changed restored).
    bool joinsGesture = false;
    // The gesture before stands and the stroke begins the character in its place: the gesture's
    // ink is dropped, so that a stroke within the delay after this one is read with it alone.
    bool dropsGestureInk = false;
    StrokeModes modes;  // the modes after the stroke
};

StrokeDecision DecideStroke(const StrokeInput& input);
