#include "charset.h"

#include <algorithm>
#include <bit>

namespace trov {

void Charset::add_prototype(Character_prototype prototype) {
    const bool matchable =
        (prototype.flags & Character_prototype::disabled_flag) == 0 && !prototype.strokes.empty();
    if (matchable) {
        const Group_key key{prototype.symbol, prototype.strokes.size()};
        const auto [group, added] =
            group_numbers_.try_emplace(key, static_cast<uint32_t>(group_numbers_.size()));
        if (added) {
            group_entries_.emplace_back();
        }
        Matchable m;
        m.first_stroke = outline_of(prototype.strokes.front());
        m.symbol = prototype.symbol;
        m.group = group->second;
        m.several_strokes = prototype.strokes.size() > 1;
        m.prototype = static_cast<uint32_t>(prototypes_.size());
        matchable_.push_back(m);
        outlines_.add(m.first_stroke);
    }
    prototypes_.push_back(std::move(prototype));
}

const Packed_profiles& Charset::make_profiles_of(Matchable& m) {
    m.profiles = make_packed_profiles(prototypes_[m.prototype].strokes.front().steps, buffers_);
    m.profiles_made = true;
    return m.profiles;
}

std::vector<Match_entry> Charset::find_matches(const Stroke& query) {
    const Query_stroke q(query, buffers_);
    const bool screen_exact = outlines_.screen(q.outline, kept_);
    // Scored first, then listed: the loop over the prototypes the screen keeps only scores and
    // stores (advancing past a store when the score is within the limit), and the few kept are
    // grouped after it.
    scored_.resize(matchable_.size());
    std::size_t scored = 0;
    for (std::size_t word = 0; word < kept_.size(); ++word) {
        for (uint64_t bits = kept_[word]; bits != 0; bits &= bits - 1) {
            const std::size_t i = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            Matchable& m = matchable_[i];
            if (!screen_exact && !passes_outline_tests(q.outline, m.first_stroke)) {
                continue;
            }
            const int32_t s = std::max(0, stroke_distance(q, m.first_stroke, profiles_of(m)));
            scored_[scored] = {i, s};
            scored += s <= score_limit;
        }
    }
    ++match_number_;
    std::vector<Match_entry> entries;
    for (std::size_t k = 0; k < scored; ++k) {
        const Matchable& m = matchable_[scored_[k].matchable];
        int32_t s = scored_[k].score;
        if (m.several_strokes) {
            // 3 * s cannot overflow: s is at most score_limit here.
            s = std::min(3 * s, score_limit);
        }
        // One entry per symbol and stroke count: it keeps its place and its first prototype.
        Group_entry& group = group_entries_[m.group];
        if (group.match == match_number_) {
            entries[group.entry].score = std::min(entries[group.entry].score, s);
        } else {
            group = {match_number_, entries.size()};
            entries.push_back({s, m.symbol});
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Match_entry& a, const Match_entry& b) { return a.score < b.score; });
    return entries;
}

}  // namespace trov
