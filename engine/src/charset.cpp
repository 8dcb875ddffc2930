#include "charset.h"

#include <algorithm>

#include "matching.h"

namespace trov {

void Charset::add_prototype(const Character_prototype& prototype) {
    prototypes.push_back(prototype);
}

std::vector<Match_entry> Charset::find_matches(Character_prototype& query) {
    std::vector<Match_entry> list;
    const std::size_t query_strokes = query.strokes.size();
    for (Character_prototype& p : prototypes) {
        if ((p.flags & Character_prototype::disabled_flag) != 0 ||
            p.strokes.size() < query_strokes) {
            continue;
        }
        int32_t s = prototype_distance(query, p);
        if (s > score_limit) {
            continue;
        }
        if (p.strokes.size() != query_strokes) {
            // 3 * s cannot overflow: s is at most score_limit here.
            s = std::min(3 * s, score_limit);
        }
        // One entry per symbol and stroke count: it keeps its place and its first prototype.
        const auto same = std::find_if(list.begin(), list.end(), [&](const Match_entry& e) {
            return e.prototype.symbol == p.symbol && e.prototype.strokes.size() == p.strokes.size();
        });
        if (same != list.end()) {
            same->score = std::min(same->score, s);
        } else {
            list.push_back(Match_entry{s, p});
        }
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Match_entry& a, const Match_entry& b) { return a.score < b.score; });
    return list;
}

}  // namespace trov
