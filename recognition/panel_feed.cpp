#include "recognition/panel_feed.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace recognition {
namespace {

struct TextSource {
    std::string_view text;
    size_t position = 0;
};

// The engine's read callback over text in memory; with no buffer, the length still to read.
int32_t ReadText(void* context, uint8_t* buffer, uint32_t length, uint32_t* result) {
    auto* source = static_cast<TextSource*>(context);
    const size_t left = source->text.size() - source->position;
    if (!buffer) {
        *result = static_cast<uint32_t>(left);
        return 0;
    }
    const size_t n = std::min<size_t>(length, left);
    std::memcpy(buffer, source->text.data() + source->position, n);
    source->position += n;
    *result = static_cast<uint32_t>(n);
    return 0;
}

}  // namespace

Recognizer LoadRecognizer(std::string_view strokesText) {
    Trov_recognizer_impl* raw = nullptr;
    if (trov_create(&raw) != TROV_OK || !raw) throw std::bad_alloc();
    Recognizer recognizer(raw);
    trov_set_coord_transform(raw, 1.0f, 1.0f, 0, 0);
    TextSource source{strokesText};
    trov_load_recognizer_data(raw, ReadText, &source);
    return recognizer;
}

InkPoint AsPenDelivers(InkPoint p) {
    return InkPoint{static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)};
}

StrokeFeed FeedStroke(bool continues, std::span<const InkPoint> before, InkPoint penDown,
                      std::span<const InkPoint> moves) {
    StrokeFeed feed;
    if (continues) {
        feed.set.assign(before.begin(), before.end());
        feed.gestures = feed.set;
        feed.set.push_back(penDown);
        feed.later.push_back(penDown);
        feed.later.insert(feed.later.end(), moves.begin(), moves.end());
    }
    // A tap that begins a character keeps its pen-down point as its only point.
    const std::span<const InkPoint> ink =
        !continues && moves.empty() ? std::span<const InkPoint>(&penDown, 1) : moves;
    feed.set.insert(feed.set.end(), ink.begin(), ink.end());
    feed.gestures.insert(feed.gestures.end(), ink.begin(), ink.end());
    return feed;
}

std::vector<Match_record> MatchDrawing(Trov_recognizer_impl* recognizer,
                                       std::span<const InkPoint> points) {
    trov_pen_down(recognizer);
    for (InkPoint p : points) {
        const InkPoint delivered = AsPenDelivers(p);
        const int32_t xy[2] = {delivered.x, delivered.y};
        trov_pen_move(recognizer, xy, 1);
    }
    trov_pen_up(recognizer);
    Match_record records[CandidateCapacity];
    int32_t count = 0, begin = 0, end = 0;
    trov_match_single_symbol(recognizer, records, CandidateCapacity, &count, &begin, &end);
    return std::vector<Match_record>(records, records + std::clamp(count, 0, CandidateCapacity));
}

}  // namespace recognition
