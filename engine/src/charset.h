// Character prototypes, the charset that holds them, and the list a match produces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stroke.h"

namespace trov {

struct Character_prototype {
    // Set in flags: the prototype takes no part in matching. Other bits are only kept.
    static constexpr uint32_t disabled_flag = 2;

    int32_t symbol = 0;  // a UTF-16 code unit for learned prototypes
    uint32_t flags = 0;  // 8 bits; the upper bits stay 0
    std::vector<Stroke> strokes;
};

struct Match_entry {
    int32_t score = 0;
    Character_prototype prototype;  // a full copy of the prototype that produced the score
};

// The scores find_matches keeps, and the cap of prototypes with more strokes than the query.
inline constexpr int32_t score_limit = 200000;

struct Charset {
    std::u16string header_text_a;  // kept and saved, no other use
    std::u16string header_text_b;
    int8_t header_flags = 0;
    std::vector<Character_prototype> prototypes;  // in the order they were added

    void add_prototype(const Character_prototype& prototype);

    // Compares query with every prototype and lists each plausible character once per stroke
    // count, with its best score, best first (equal scores in prototype order). Computes and
    // keeps the profiles of the prototypes it reaches and of query.
    std::vector<Match_entry> find_matches(Character_prototype& query);
};

}  // namespace trov
