// Character prototypes, the charset that holds them, and the list a match produces.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "matching.h"
#include "profiles.h"
#include "stroke.h"

namespace trov {

struct Character_prototype {
    // Set in flags: the prototype takes no part in matching. Other bits are only kept.
    static constexpr uint32_t disabled_flag = 2;

    int32_t symbol = 0;  // a UTF-16 code unit for learned prototypes
    uint32_t flags = 0;  // 8 bits; the upper bits stay 0
    std::vector<Stroke> strokes;
};

// One candidate of a match: a character, listed once per stroke count of its prototypes.
struct Match_entry {
    int32_t score = 0;
    int32_t symbol = 0;
};

// The scores find_matches keeps, and the cap of prototypes with more strokes than the query.
inline constexpr int32_t score_limit = 200000;

class Charset {
  public:
    std::u16string header_text_a;  // kept and saved, no other use
    std::u16string header_text_b;
    int8_t header_flags = 0;

    // In the order they were added.
    const std::vector<Character_prototype>& prototypes() const { return prototypes_; }
    void add_prototype(Character_prototype prototype);

    // Compares the one-stroke query with every prototype and lists each plausible character
    // once per stroke count, with its best score, best first (equal scores in prototype order).
    // Computes and keeps the profiles of the prototypes whose outline passes.
    std::vector<Match_entry> find_matches(const Stroke& query);

  private:
    // A prototype that takes part in matching (not disabled, at least one stroke): what the scan
    // reads of it, in two cache lines, the first of which serves the first and most often
    // failing fit.
    struct alignas(64) Matchable {
        Stroke_outline first_stroke;
        int32_t symbol = 0;
        uint32_t group = 0;      // its symbol and stroke count, numbered as they first appear
        uint32_t prototype = 0;  // its place in prototypes_
        bool several_strokes = false;
        bool profiles_made = false;
        Packed_profiles profiles;  // of its first stroke, once made
    };
    static_assert(sizeof(Matchable) == 128);

    // Made on the first match that reaches the prototype, then kept.
    const Packed_profiles& profiles_of(Matchable& m) {
        return m.profiles_made ? m.profiles : make_profiles_of(m);
    }
    const Packed_profiles& make_profiles_of(Matchable& m);

    std::vector<Character_prototype> prototypes_;
    std::vector<Matchable> matchable_;
    Outline_columns outlines_;    // of each matchable's first stroke
    std::vector<uint64_t> kept_;  // what the outline screen keeps, during a match
    // The matchables that scored within score_limit in a match, in prototype order.
    struct Scored {
        std::size_t matchable;
        int32_t score;
    };
    std::vector<Scored> scored_;
    Profile_buffers buffers_;  // for the profiles a match makes
    struct Group_key {
        int32_t symbol;
        std::size_t strokes;
        friend bool operator==(const Group_key&, const Group_key&) = default;
    };
    struct Group_hash {
        std::size_t operator()(const Group_key& k) const {
            return std::hash<uint64_t>{}(uint64_t{static_cast<uint32_t>(k.symbol)} ^
                                         (uint64_t{k.strokes} << 32));
        }
    };
    std::unordered_map<Group_key, uint32_t, Group_hash> group_numbers_;
    // Where each group's entry stands in the list of the match numbered `match`; a group whose
    // number is not the current match's has no entry yet.
    struct Group_entry {
        uint64_t match = 0;
        std::size_t entry = 0;
    };
    std::vector<Group_entry> group_entries_;
    uint64_t match_number_ = 0;
};

}  // namespace trov
