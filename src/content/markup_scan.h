#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Defined here so that the scanner's many short runs cost no call each.
namespace bw {
namespace markup_scan_detail {

inline constexpr char16_t MARKUP_CHARACTERS[] = {u'<', u' ', u'=', u'"', u'>', u'?', u',', u'%'};

// Every markup character is below 64: one bit each.
inline constexpr std::uint64_t MARKUP_BITS = [] {
    std::uint64_t bits = 0;
    for (const char16_t markup : MARKUP_CHARACTERS) bits |= std::uint64_t{1} << markup;
    return bits;
}();

inline bool IsMarkup(char16_t ch) { return ch < 64 && ((MARKUP_BITS >> ch) & 1) != 0; }
inline bool IsTagStart(char16_t ch) { return ch == u'<'; }

#if defined(__SSE2__)
// Blocks of eight units are compared at once.
inline constexpr std::size_t BLOCK_UNITS = 8;

inline __m128i LoadBlock(std::u16string_view text, std::size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
}

inline __m128i EqualUnits(__m128i block, char16_t ch) {
    return _mm_cmpeq_epi16(block, _mm_set1_epi16(static_cast<short>(ch)));
}

// The position in the block of the first unit that hits marks, or BLOCK_UNITS.
inline std::size_t FirstHit(__m128i hits) {
    const int mask = _mm_movemask_epi8(hits);  // two bits a unit
    return mask == 0 ? BLOCK_UNITS : static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
}

inline __m128i TagStartUnits(__m128i block) { return EqualUnits(block, u'<'); }

inline __m128i MarkupUnits(__m128i block) {
    __m128i hits = _mm_setzero_si128();
    for (const char16_t markup : MARKUP_CHARACTERS) {
        hits = _mm_or_si128(hits, EqualUnits(block, markup));
    }
    return hits;
}
#endif

// The first position in [at, to) of text whose unit isHit, or to. Whole blocks are read
// (hitsOf marks their hits) as long as the text holds them, even past `to`, so that a short
// run costs one block; hits past `to` do not count. Near the end of the text the units left
// are read one at a time.
template <typename IsHit, typename HitsOf>
std::size_t FindHit(std::u16string_view text, std::size_t at, std::size_t to, IsHit isHit,
                    [[maybe_unused]] HitsOf hitsOf) {
#if defined(__SSE2__)
    // Runs often end right where they start (a tag after a tag, '=' then '"').
    if (at < to && isHit(text[at])) return at;
    for (; at < to && at + BLOCK_UNITS <= text.size(); at += BLOCK_UNITS) {
        const std::size_t hit = FirstHit(hitsOf(LoadBlock(text, at)));
        if (hit < BLOCK_UNITS) return at + hit < to ? at + hit : to;
        if (to - at <= BLOCK_UNITS) return to;
    }
#endif
    while (at < to && !isHit(text[at])) ++at;
    return at;
}

}  // namespace markup_scan_detail

// The first position in [from, to) of text that holds '<'; to when there is none. Needs
// from <= to <= text.size().
[[nodiscard]] inline std::size_t FindTagStart(std::u16string_view text, std::size_t from,
                                              std::size_t to) {
    using namespace markup_scan_detail;
#if defined(__SSE2__)
    return FindHit(text, from, to, IsTagStart, TagStartUnits);
#else
    return FindHit(text, from, to, IsTagStart, nullptr);
#endif
}

// The first position in [from, to) of text that holds one of the characters that link
// extraction treats apart inside a tag: < space = " > ? , %. to when there is none. Needs
// from <= to <= text.size().
[[nodiscard]] inline std::size_t FindMarkup(std::u16string_view text, std::size_t from,
                                            std::size_t to) {
    using namespace markup_scan_detail;
#if defined(__SSE2__)
    return FindHit(text, from, to, IsMarkup, MarkupUnits);
#else
    return FindHit(text, from, to, IsMarkup, nullptr);
#endif
}

}  // namespace bw
