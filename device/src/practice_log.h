// The last character written on the panel, as the panel received it: the device replays the pen
// events it injects into the panel the way the panel's pen handling takes them (the samples at a
// quarter of the layer's units, in the panel's client coordinates, less the zone's origin; a
// second stroke that begins within the recognition delay fed after the first as one stroke), so
// that it can recognise the same ink itself for the practice view.
//
// The set a stroke is read in and whether it continues the character before follow the panel's
// own stroke rules (panel/character_strokes.h), with the panel's mode as the screen showed it
// (PanelMode) and the zone of the pen-down. What the last stroke's pen-up decided, which the log
// cannot see, the caller tells when the next stroke needs it (AfterStroke).
//
// Record runs on the UI thread as each event is injected, with the device's clock (the panel's
// time for that event); Last on any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "panel/character_strokes.h"
#include "panel_mode.h"
#include "pen_event.h"
#include "recognition/panel_feed.h"

namespace device {

struct WrittenCharacter {
    uint64_t version = 0;  // 1 for the first character, one more per finished stroke
    CharacterSet set = CharacterSet::Latin;
    bool continued = false;  // a second stroke: both fed as one
    // What each recognizer was fed, in the zone's coordinates: the set's recognizer also receives
    // a second stroke's pen-down point, the gestures' recognizer does not.
    std::vector<recognition::InkPoint> setInk;
    std::vector<recognition::InkPoint> gestureInk;
    // Of a continued stroke, the ink after the first stroke alone: what the panel reads again
    // when its set finds nothing for both strokes together.
    std::vector<recognition::InkPoint> laterInk;
    CharacterSet language = CharacterSet::Latin;  // the input language the panel showed
    bool letters = true;                          // written in the letters zone
    // The panel's modes and the character's progress when the stroke ended, before its pen-up
    // decided (FinishStroke takes them from here).
    StrokeModes modes;
    CharacterProgress progress;
};

class PracticeLog {
  public:
    using Time = std::chrono::milliseconds;  // the device's clock

    // Takes one injected event. `mode` is the panel's mode as last seen (its `writing` false when
    // the panel is not in the writing view), `delay` the recognition delay. Returns the set of a
    // stroke that the event began on the panel.
    // `afterStroke` is asked, only for a stroke begun within the delay, for the character's
    // progress once the panel had decided the last stroke; without it the last stroke is taken
    // to have left its character open.
    using AfterStroke = std::function<CharacterProgress(const WrittenCharacter&)>;
    std::optional<CharacterSet> Record(const PenEvent& e, const PanelMode& mode,
                                       std::chrono::milliseconds delay, Time now,
                                       const AfterStroke& afterStroke = {});

    // The last finished stroke's character; nothing before the first.
    std::optional<WrittenCharacter> Last() const;

  private:
    struct Stroke {
        bool letters = true;
        CharacterSet language = CharacterSet::Latin;
        StrokeStart start;
        StrokeModes modes;
        CharacterProgress progress;
        std::vector<recognition::InkPoint> earlier;  // a continued stroke's first stroke (client)
        recognition::InkPoint penDown;               // client coordinates
        std::vector<recognition::InkPoint> moves;    // client coordinates
    };

    void PenDown(const PenEvent& e, const PanelMode& mode, std::chrono::milliseconds delay,
                 Time now, const AfterStroke& afterStroke);
    void PenMove(const PenEvent& e);
    void Finish();

    mutable std::mutex mutex_;
    std::optional<Stroke> stroke_;  // the stroke being written on the panel
    // The current character's first stroke in client coordinates: what a second stroke follows.
    std::vector<recognition::InkPoint> ink_;
    CharacterProgress progress_;  // as the last stroke's pen-down left it, or as decided since
    bool lastDecided_ = true;     // progress_ already holds what followed the last stroke
    bool penOnPanel_ = false;
    std::optional<Time> lastPenUp_;
    std::optional<WrittenCharacter> last_;
};

}  // namespace device
