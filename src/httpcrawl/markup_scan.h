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

#if defined(__SSE2__)
// Blocks of eight units are compared at once; what is left is read one unit at a time.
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

inline __m128i MarkupUnits(__m128i block) {
    __m128i hits = _mm_setzero_si128();
    for (const char16_t markup : MARKUP_CHARACTERS) {
        hits = _mm_or_si128(hits, EqualUnits(block, markup));
    }
    return hits;
}
#endif

}  // namespace markup_scan_detail

// The first position in [from, to) of text that holds '<'; to when there is none. Needs
// from <= to <= text.size().
[[nodiscard]] inline std::size_t FindTagStart(std::u16string_view text, std::size_t from,
                                              std::size_t to) {
    std::size_t at = from;
#if defined(__SSE2__)
    using namespace markup_scan_detail;
    // Text often ends right where it starts (a tag after a tag).
    if (at < to && text[at] == u'<') return at;
    for (; at + BLOCK_UNITS <= to; at += BLOCK_UNITS) {
        const std::size_t hit = FirstHit(EqualUnits(LoadBlock(text, at), u'<'));
        if (hit < BLOCK_UNITS) return at + hit;
    }
#endif
    while (at < to && text[at] != u'<') ++at;
    return at;
}

// The first position in [from, to) of text that holds one of the characters that link
// extraction treats apart inside a tag: < space = " > ? , %. to when there is none. Needs
// from <= to <= text.size().
[[nodiscard]] inline std::size_t FindMarkup(std::u16string_view text, std::size_t from,
                                            std::size_t to) {
    using namespace markup_scan_detail;
    std::size_t at = from;
#if defined(__SSE2__)
    // Markup often follows markup ('=' then '"').
    if (at < to && IsMarkup(text[at])) return at;
    for (; at + BLOCK_UNITS <= to; at += BLOCK_UNITS) {
        const std::size_t hit = FirstHit(MarkupUnits(LoadBlock(text, at)));
        if (hit < BLOCK_UNITS) return at + hit;
    }
#endif
    while (at < to && !IsMarkup(text[at])) ++at;
    return at;
}

}  // namespace bw
