#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Defined here so that the scanner's many short runs cost no call each.
namespace bw {

// The characters a run of markup ends at, all below 64 (every character that changes the
// reading of markup is): FindStop passes over whatever else comes.
template <char16_t... STOPS>
struct StopSet {
    static_assert(((STOPS < 64) && ...), "stop characters are below 64");

    static constexpr std::uint64_t BITS = ((std::uint64_t{1} << STOPS) | ...);

    static bool Has(char16_t ch) { return ch < 64 && ((BITS >> ch) & 1) != 0; }

#if defined(__SSE2__)
    // Each unit of the block that is a stop character, as all ones.
    static __m128i Hits(__m128i block) {
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits,
                              _mm_cmpeq_epi16(block, _mm_set1_epi16(static_cast<short>(STOPS))))),
         ...);
        return hits;
    }
#endif
};

namespace markup_scan_detail {

#if defined(__SSE2__)
// Blocks of eight units are compared at once.
inline constexpr std::size_t BLOCK_UNITS = 8;

inline __m128i LoadBlock(std::u16string_view text, std::size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
}

// The position in the block of the first unit that hits marks, or BLOCK_UNITS.
inline std::size_t FirstHit(__m128i hits) {
    const int mask = _mm_movemask_epi8(hits);  // two bits a unit
    return mask == 0 ? BLOCK_UNITS : static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
}
#endif

}  // namespace markup_scan_detail

// The first position in [from, to) of text whose unit is in STOPS; to when there is none.
// Needs from <= to <= text.size(). Whole blocks are read as long as the text holds them, even
// past `to`, so that a short run costs one block; hits past `to` do not count. Near the end of
// the text the units left are read one at a time.
template <typename STOPS>
[[nodiscard]] inline std::size_t FindStop(std::u16string_view text, std::size_t from,
                                          std::size_t to) {
    std::size_t at = from;
#if defined(__SSE2__)
    using namespace markup_scan_detail;
    // Runs often end right where they start (a tag after a tag, '=' then '"').
    if (at < to && STOPS::Has(text[at])) return at;
    for (; at < to && at + BLOCK_UNITS <= text.size(); at += BLOCK_UNITS) {
        const std::size_t hit = FirstHit(STOPS::Hits(LoadBlock(text, at)));
        if (hit < BLOCK_UNITS) return at + hit < to ? at + hit : to;
        if (to - at <= BLOCK_UNITS) return to;
    }
#endif
    while (at < to && !STOPS::Has(text[at])) ++at;
    return at;
}

}  // namespace bw
