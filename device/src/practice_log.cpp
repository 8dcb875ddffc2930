#include "practice_log.h"

#include <platform/control/screen.h>

#include <algorithm>

#include "pen_samples.h"
#include "settings/charsets.h"

namespace device {
namespace {

namespace control = platform::control;

constexpr LONG kPanelTop = control::ScreenHeight - 80;  // the panel's client origin on the screen
constexpr LONG kDigitsZoneLeft = 102;
constexpr LONG kButtonColumnLeft = 201;
// The panel keeps at most this many records of a character's ink; so does the log.
constexpr size_t kInkCapacity = 30000;

std::vector<recognition::InkPoint> Shifted(const std::vector<recognition::InkPoint>& from,
                                           int32_t dx) {
    std::vector<recognition::InkPoint> to;
    for (recognition::InkPoint p : from) to.push_back({p.x - dx, p.y});
    return to;
}

CharacterSet SetOf(int32_t charsetId) {
    switch (charsetId) {
        case Russian:
            return CharacterSet::Russian;
        case Number:
            return CharacterSet::Number;
        case Punct:
            return CharacterSet::Punct;
        default:
            return CharacterSet::Latin;
    }
}

}  // namespace

std::optional<CharacterSet> PracticeLog::Record(const PenEvent& e, const PanelMode& mode,
                                                std::chrono::milliseconds delay, Time now,
                                                const AfterStroke& afterStroke) {
    std::lock_guard lock(mutex_);
    switch (e.action) {
        case PenAction::Down:
            if (stroke_) {  // the layer lifts the pen before a second pen-down
                Finish();
                lastPenUp_ = now;
            }
            PenDown(e, mode, delay, now, afterStroke);
            if (stroke_) return SetOf(stroke_->start.charset);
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
                          Time now, const AfterStroke& afterStroke) {
    const POINT screen = ScreenPoint(e.position);
    const bool onPanel = screen.y >= kPanelTop && screen.y < control::ScreenHeight &&
                         screen.x >= 0 && screen.x < control::ScreenWidth;
    penOnPanel_ = mode.writing && onPanel;
    if (!penOnPanel_ || screen.x >= kButtonColumnLeft) {
        // A key (of the writing view's column or the symbol keyboard) ends the character.
        if (onPanel) {
            EndCharacter(progress_);
            lastDecided_ = true;
        }
        return;
    }

    const bool withinDelay = lastPenUp_ && now - *lastPenUp_ < delay;
    if (withinDelay && !lastDecided_ && last_ && afterStroke) {
        progress_ = afterStroke(*last_);
        // A stroke that stood apart from the gesture before it began a character in its place:
        // the panel dropped the gesture's ink, and a stroke now continues that one alone.
        if (last_->continued && progress_.strokes == 1)
            ink_ = Shifted(last_->laterInk, last_->letters ? 0 : -kDigitsZoneLeft);
    }
    lastDecided_ = true;
    Stroke s;
    s.letters = screen.x < kDigitsZoneLeft;
    s.language = mode.language;
    // The modes as the screen shows them: the language, and the punctuation pending.
    s.modes.inputLanguage = mode.language == CharacterSet::Russian ? 1 : 0;
    s.modes.savedCharset = s.letters ? s.modes.inputLanguage : Number;
    s.modes.charset = mode.punct ? Punct : s.modes.savedCharset;
    s.start = StartStroke(s.modes, progress_, s.letters, withinDelay);
    s.progress = progress_;
    if (s.start.continues)
        s.earlier = ink_;
    else
        ink_.clear();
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
    const recognition::StrokeFeed feed =
        recognition::FeedStroke(s.start.continues, Shifted(s.earlier, origin),
                                {s.penDown.x - origin, s.penDown.y}, Shifted(s.moves, origin));
    WrittenCharacter c;
    c.version = last_ ? last_->version + 1 : 1;
    c.set = SetOf(s.start.charset);
    c.continued = s.start.continues;
    c.language = s.language;
    c.letters = s.letters;
    c.setInk = feed.set;
    c.gestureInk = feed.gestures;
    c.laterInk = feed.later;
    c.modes = s.modes;
    c.progress = s.progress;

    // The ink a second stroke is fed again: what the first one gave the set, in panel coordinates.
    if (!s.start.continues) ink_ = Shifted(feed.set, -origin);
    last_ = std::move(c);
    lastDecided_ = false;
    stroke_.reset();
}

std::optional<WrittenCharacter> PracticeLog::Last() const {
    std::lock_guard lock(mutex_);
    return last_;
}

}  // namespace device
