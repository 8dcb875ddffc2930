#include "matching.h"

#include <algorithm>
#include <cstdlib>

namespace trov {

namespace {

// The difference of two directions the short way round the circle of 256, as defined: |x - y|,
// and 256 less that when it exceeds 128.
constexpr int32_t circular_difference(int32_t x, int32_t y) {
    const int32_t d = x > y ? x - y : y - x;
    return d > 128 ? 256 - d : d;
}

// The query's directions are kept as 128 - x, so that a byte addition and a plain difference
// from 128 give the circular difference (profile_fit.h).
constexpr uint8_t recentred(uint8_t x) {
    return static_cast<uint8_t>(128 - x);
}

constexpr bool recentring_agrees_everywhere() {
    for (int32_t x = 0; x < 256; ++x) {
        for (int32_t y = 0; y < 256; ++y) {
            const int32_t d =
                static_cast<uint8_t>(static_cast<uint8_t>(y) + recentred(static_cast<uint8_t>(x))) -
                128;
            if ((d < 0 ? -d : d) != circular_difference(x, y)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(recentring_agrees_everywhere());

Packed_profile recentred(const Packed_profile& x) {
    Packed_profile out;
    std::transform(x.begin(), x.end(), out.begin(), [](uint8_t v) { return recentred(v); });
    return out;
}

// Counts are narrowed to at most step_reach and heights to at most height_reach in magnitude:
// then four times a count plus 8, and the difference of two heights, fit 16 bits.
constexpr int64_t step_reach = 8000;
constexpr int64_t height_reach = 16000;

int16_t narrowed(int64_t height) {
    return static_cast<int16_t>(std::clamp(height, -height_reach, height_reach));
}

int16_t narrowed_steps(uint64_t steps) {
    return static_cast<int16_t>(std::min<uint64_t>(steps, uint64_t{step_reach}));
}

bool within_reach(const Stroke_outline& o) {
    return o.steps <= uint64_t{step_reach} && o.first_y == narrowed(o.first_y) &&
           o.last_y == narrowed(o.last_y);
}

constexpr int32_t start_height_limit = 18;
constexpr int32_t end_height_limit = 20;

// The outline tests on narrowed values.
struct Narrowed_outline {
    explicit Narrowed_outline(const Stroke_outline& o)
        : steps(narrowed_steps(o.steps)),
          first_y(narrowed(o.first_y)),
          last_y(narrowed(o.last_y)) {}

    bool passes(int32_t n, int32_t first, int32_t last) const {
        // Lengths: neither count + 2 reaches four times the other's count + 2.
        const bool lengths = (n + 2 < 4 * steps + 8) & (steps + 2 < 4 * n + 8);
        const int32_t d0 = first - first_y;
        const int32_t d1 = last - last_y;
        return lengths & (d0 <= start_height_limit) & (d0 >= -start_height_limit) &
               (d1 <= end_height_limit) & (d1 >= -end_height_limit);
    }

    int32_t steps;
    int32_t first_y;
    int32_t last_y;
};

constexpr std::size_t word_bits = 64;

#if defined(__SSE2__)

// The tests of sixteen columns, as sixteen bits.
struct Outline_screen_of_sixteen {
    explicit Outline_screen_of_sixteen(const Narrowed_outline& a)
        : four_steps_and_eight(_mm_set1_epi16(static_cast<int16_t>(4 * a.steps + 8))),
          steps_and_two(_mm_set1_epi16(static_cast<int16_t>(a.steps + 2))),
          first_y(_mm_set1_epi16(static_cast<int16_t>(a.first_y))),
          last_y(_mm_set1_epi16(static_cast<int16_t>(a.last_y))) {}

    uint32_t bits(const int16_t* steps, const int16_t* first, const int16_t* last) const {
        return static_cast<uint32_t>(_mm_movemask_epi8(
            _mm_packs_epi16(eight(steps, first, last), eight(steps + 8, first + 8, last + 8))));
    }

    // All ones in the 16-bit lane of each of eight columns that passes.
    __m128i eight(const int16_t* steps, const int16_t* first, const int16_t* last) const {
        const auto load = [](const int16_t* p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        };
        const __m128i n = load(steps);
        const __m128i lengths = _mm_and_si128(
            _mm_cmplt_epi16(_mm_add_epi16(n, _mm_set1_epi16(2)), four_steps_and_eight),
            _mm_cmplt_epi16(steps_and_two, _mm_add_epi16(_mm_slli_epi16(n, 2), _mm_set1_epi16(8))));
        const auto within = [](__m128i d, int32_t limit) {
            return _mm_and_si128(
                _mm_cmpgt_epi16(d, _mm_set1_epi16(static_cast<int16_t>(-limit - 1))),
                _mm_cmplt_epi16(d, _mm_set1_epi16(static_cast<int16_t>(limit + 1))));
        };
        return _mm_and_si128(
            lengths, _mm_and_si128(within(_mm_sub_epi16(load(first), first_y), start_height_limit),
                                   within(_mm_sub_epi16(load(last), last_y), end_height_limit)));
    }

    __m128i four_steps_and_eight;
    __m128i steps_and_two;
    __m128i first_y;
    __m128i last_y;
};

#endif

}  // namespace

void Outline_columns::add(const Stroke_outline& outline) {
    narrowed_any_ = narrowed_any_ || !within_reach(outline);
    steps_.push_back(narrowed_steps(outline.steps));
    first_y_.push_back(narrowed(outline.first_y));
    last_y_.push_back(narrowed(outline.last_y));
}

bool Outline_columns::screen_one_by_one(const Stroke_outline& a,
                                        std::vector<uint64_t>& kept) const {
    const Narrowed_outline q(a);
    kept.assign((size() + word_bits - 1) / word_bits, 0);
    for (std::size_t i = 0; i < size(); ++i) {
        kept[i / word_bits] |= uint64_t{q.passes(steps_[i], first_y_[i], last_y_[i])}
                               << (i % word_bits);
    }
    return !narrowed_any_ && within_reach(a);
}

bool Outline_columns::screen(const Stroke_outline& a, std::vector<uint64_t>& kept) const {
#if defined(__SSE2__)
    const Narrowed_outline q(a);
    const Outline_screen_of_sixteen sixteen(q);
    const std::size_t count = size();
    kept.resize((count + word_bits - 1) / word_bits);
    std::size_t i = 0;
    for (; i + word_bits <= count; i += word_bits) {
        uint64_t bits = 0;
        for (std::size_t k = 0; k < word_bits; k += 16) {
            bits |= uint64_t{sixteen.bits(&steps_[i + k], &first_y_[i + k], &last_y_[i + k])} << k;
        }
        kept[i / word_bits] = bits;
    }
    if (i < count) {
        uint64_t bits = 0;
        for (std::size_t k = 0; i + k < count; ++k) {
            bits |= uint64_t{q.passes(steps_[i + k], first_y_[i + k], last_y_[i + k])} << k;
        }
        kept[i / word_bits] = bits;
    }
    return !narrowed_any_ && within_reach(a);
#else
    return screen_one_by_one(a, kept);
#endif
}

Stroke_outline outline_of(const Stroke& stroke) {
    return {stroke.steps.size(), stroke.first_y, stroke.last_y};
}

Query_stroke::Query_stroke(const Stroke& stroke, Profile_buffers& buffers)
    : outline(outline_of(stroke)) {
    const Profiles made = make_profiles(stroke.steps, buffers);
    const Profile& directions = made.direction;
    // Offset o reads position k at o + k of the profile with its first value put twice before
    // it and its last value once after it.
    std::array<int32_t, profile_length + 3> padded;
    padded[0] = padded[1] = directions.front();
    std::copy(directions.begin(), directions.end(), padded.begin() + 2);
    padded.back() = directions.back();
    for (std::size_t offset = 0; offset < profiles.shifted_directions.size(); ++offset) {
        profiles.shifted_directions[offset] = recentred(pack_profile(
            std::span<const int32_t, profile_length>(padded.data() + offset, profile_length)));
    }
    profiles.centroid_direction = recentred(pack_profile(made.centroid_direction));
    profiles.centroid_distance = pack_profile(made.centroid_distance);
}

}  // namespace trov
