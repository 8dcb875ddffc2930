#include "practice_log.h"

#include <platform/control/screen.h>

#include <algorithm>

#include "pen_samples.h"

namespace device {
namespace {

namespace control = platform::control;

constexpr LONG kPanelTop = control::ScreenHeight - 80;  // the panel's client origin on the screen
constexpr LONG kDigitsZoneLeft = 102;
constexpr LONG kButtonColumnLeft = 201;
// The panel keeps at most this many records of a character's ink; so does the log.
constexpr size_t kInkCapacity = 30000;

void AppendShifted(std::vector<recognition::InkPoint>& to,
                   const std::vector<recognition::InkPoint>& from, int32_t dx) {
    for (recognition::InkPoint p : from) to.push_back({p.x - dx, p.y});
}

}  // namespace

std::optional<CharacterSet> PracticeLog::Record(const PenEvent& e, const PanelMode& mode,
                                                std::chrono::milliseconds delay, Time now,
                                                const EndsCharacter& endsCharacter) {
    std::lock_guard lock(mutex_);
    switch (e.action) {
        case PenAction::Down:
            if (stroke_) {  // the layer lifts the pen before a second pen-down
                Finish();
                lastPenUp_ = now;
            }
            PenDown(e, mode, delay, now, endsCharacter);
            if (stroke_) return stroke_->letters ? mode.language : CharacterSet::Number;
            break;
        case PenAction::Move:
            if (stroke_) PenMove(e);
            break;
        case PenAction::Up:
            if (stroke_) Finish();
            if (penOnPanel_) lastPenUp_ = now;
            penOnPanel_ = false;
            break;
    }
    return std::nullopt;
}

void PracticeLog::PenDown(const PenEvent& e, const PanelMode& mode, std::chrono::milliseconds delay,
                          Time now, const EndsCharacter& endsCharacter) {
    const POINT screen = ScreenPoint(e.position);
    const bool onPanel = screen.y >= kPanelTop && screen.y < control::ScreenHeight &&
                         screen.x >= 0 && screen.x < control::ScreenWidth;
    penOnPanel_ = mode.writing && onPanel;
    if (!penOnPanel_ || screen.x >= kButtonColumnLeft) {
        // A key (of the writing view's column or the symbol keyboard) ends the character.
        if (onPanel) strokeCount_ = 0;
        return;
    }

    // The panel's rule: a pen-down within the delay after the last pen-up continues a character
    // of one stroke, unless that stroke ended it; a third stroke begins a new one.
    Stroke s;
    s.continued = lastPenUp_ && now - *lastPenUp_ < delay && strokeCount_ == 1 && last_ &&
                  !(endsCharacter && endsCharacter(*last_));
    strokeCount_ = s.continued ? 2 : 1;
    if (!s.continued) ink_.clear();
    s.letters = screen.x < kDigitsZoneLeft;
    s.language = mode.language;
    const bool punct = s.continued ? lastSet_ == CharacterSet::Punct : mode.punct;
    s.set = punct ? CharacterSet::Punct : s.letters ? mode.language : CharacterSet::Number;
    if (s.continued) s.earlier = ink_;
    s.penDown = {screen.x, screen.y - kPanelTop};
    stroke_ = std::move(s);
}

void PracticeLog::PenMove(const PenEvent& e) {
    for (const POINT& fine : FineSamples(e)) {
        if (stroke_->earlier.size() + 1 + stroke_->moves.size() >= kInkCapacity) return;
        // As the panel takes GetMouseMovePoints: a quarter of the sample, in client coordinates,
        // kept within the panel.
        stroke_->moves.push_back({std::clamp<int32_t>(fine.x / 4, 0, control::ScreenWidth - 1),
                                  std::clamp<int32_t>(fine.y / 4 - kPanelTop, 0,
                                                      control::ScreenHeight - kPanelTop - 1)});
    }
}

void PracticeLog::Finish() {
    Stroke& s = *stroke_;
    const int32_t origin = s.letters ? 0 : kDigitsZoneLeft;
    WrittenCharacter c;
    c.version = last_ ? last_->version + 1 : 1;
    c.set = s.set;
    c.continued = s.continued;
    c.language = s.language;
    c.letters = s.letters;
    AppendShifted(c.setInk, s.earlier, origin);
    AppendShifted(c.gestureInk, s.earlier, origin);
    if (s.continued) {
        c.setInk.push_back({s.penDown.x - origin, s.penDown.y});
        c.laterInk.push_back({s.penDown.x - origin, s.penDown.y});
        AppendShifted(c.laterInk, s.moves, origin);
    }
    AppendShifted(c.setInk, s.moves, origin);
    AppendShifted(c.gestureInk, s.moves, origin);

    ink_ = std::move(s.earlier);
    if (s.continued) ink_.push_back(s.penDown);
    ink_.insert(ink_.end(), s.moves.begin(), s.moves.end());
    lastSet_ = s.set;
    last_ = std::move(c);
    stroke_.reset();
}

std::optional<WrittenCharacter> PracticeLog::Last() const {
    std::lock_guard lock(mutex_);
    return last_;
}

}  // namespace device
