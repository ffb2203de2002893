#include "platform/codepage/utf8.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bw {
namespace {

constexpr char16_t REPLACEMENT_CHARACTER = u'\uFFFD';
// Not a code point: marks an ill-formed sequence.
constexpr char32_t ILL_FORMED = 0x110000;

// Decodes the sequence at bytes[at]. On success stores its code point and
// answers its length; on an ill-formed sequence answers the length of its
// maximal subpart (at least 1) with codePoint ILL_FORMED.
std::size_t DecodeOne(std::string_view bytes, std::size_t at, char32_t& codePoint) {
    const auto lead = static_cast<std::uint8_t>(bytes[at]);
    codePoint = ILL_FORMED;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0;
    // The second byte's range excludes overlong forms, surrogates and values
    // beyond U+10FFFF.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= bytes.size()) return i;
        const auto next = static_cast<std::uint8_t>(bytes[at + i]);
        if (next < low || next > high) return i;
        low = 0x80;
        high = 0xBF;
        value = (value << 6) | (next & 0x3F);
    }
    codePoint = value;
    return length;
}

#if defined(__SSE2__)
// Sixteen bytes are looked at, and widened, at once while the text holds them.
constexpr std::size_t BLOCK_BYTES = 16;

__m128i LoadBlock(std::string_view bytes, std::size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
}

// Bit i set when byte i of the block is not ASCII.
unsigned NonAsciiBits(__m128i block) { return static_cast<unsigned>(_mm_movemask_epi8(block)); }
#endif

// Answers the length of the ASCII run that starts at bytes[at].
std::size_t AsciiRun(std::string_view bytes, std::size_t at) {
    std::size_t end = at;
#if defined(__SSE2__)
    for (; end + BLOCK_BYTES <= bytes.size(); end += BLOCK_BYTES) {
        if (const unsigned bits = NonAsciiBits(LoadBlock(bytes, end)); bits != 0)
            return end + static_cast<std::size_t>(__builtin_ctz(bits)) - at;
    }
#endif
    while (end < bytes.size() && static_cast<std::uint8_t>(bytes[end]) < 0x80) ++end;
    return end - at;
}

// Writes the ASCII run that starts at bytes[at] to out as UTF-16 and answers its length.
// out must have room for one unit per byte from `at` to the end of bytes: whole blocks are
// written even where the run ends inside one, and what follows the run overwrites the rest.
std::size_t WidenAsciiRun(std::string_view bytes, std::size_t at, char16_t* out) {
    std::size_t end = at;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; end + BLOCK_BYTES <= bytes.size(); end += BLOCK_BYTES, out += BLOCK_BYTES) {
        const __m128i block = LoadBlock(bytes, end);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(block, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(block, zero));
        if (const unsigned bits = NonAsciiBits(block); bits != 0)
            return end + static_cast<std::size_t>(__builtin_ctz(bits)) - at;
    }
#endif
    for (; end < bytes.size() && static_cast<std::uint8_t>(bytes[end]) < 0x80; ++end) {
        *out++ = static_cast<char16_t>(bytes[end]);
    }
    return end - at;
}

}  // namespace

void AppendUtf8AsUtf16(std::string_view bytes, std::u16string& text) {
    // At most one unit per byte: write into room made once, then trim.
    std::size_t length = text.size();
    text.resize(length + bytes.size());
    char16_t* out = text.data();
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t run = WidenAsciiRun(bytes, at, out + length);
        length += run;
        at += run;
        if (at == bytes.size()) break;
        char32_t codePoint = 0;
        at += DecodeOne(bytes, at, codePoint);
        if (codePoint == ILL_FORMED) {
            out[length++] = REPLACEMENT_CHARACTER;
        } else if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            out[length++] = static_cast<char16_t>(0xD800 + (codePoint >> 10));
            out[length++] = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        } else {
            out[length++] = static_cast<char16_t>(codePoint);
        }
    }
    text.resize(length);
}

void AppendCodePointAsUtf16(char32_t codePoint, std::u16string& text) {
    if (codePoint < 0x10000) {
        text += static_cast<char16_t>(codePoint);
        return;
    }
    codePoint -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    text += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

void AppendUtf16AsUtf8(std::u16string_view text, std::string& bytes) {
    bytes.reserve(bytes.size() + text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i];
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            const bool pairs = codePoint <= 0xDBFF && i + 1 < text.size() &&
                               text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
            if (pairs) {
                codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else {
                codePoint = REPLACEMENT_CHARACTER;
            }
        }
        if (codePoint < 0x80) {
            bytes.push_back(static_cast<char>(codePoint));
        } else if (codePoint < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else if (codePoint < 0x10000) {
            bytes.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        }
    }
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        at += AsciiRun(bytes, at);
        if (at == bytes.size()) break;
        char32_t codePoint = 0;
        at += DecodeOne(bytes, at, codePoint);
        if (codePoint == ILL_FORMED) return false;
    }
    return true;
}

std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t at) {
    char32_t codePoint = 0;
    const std::size_t length = DecodeOne(bytes, at, codePoint);
    return codePoint == ILL_FORMED ? 0 : length;
}

std::size_t Utf8SliceEnd(std::string_view bytes, std::size_t wanted) {
    constexpr std::size_t MAX_CONTINUATION_BYTES = 3;
    const auto isContinuation = [&bytes](std::size_t at) {
        return (static_cast<std::uint8_t>(bytes[at]) & 0xC0) == 0x80;
    };
    if (wanted >= bytes.size() || !isContinuation(wanted)) return wanted;
    // A cut before a byte that cannot continue a sequence ends every sequence before it.
    std::size_t cut = wanted;
    while (cut > 0 && wanted - cut < MAX_CONTINUATION_BYTES && isContinuation(cut)) --cut;
    // After more continuation bytes than a sequence holds, the one at `wanted` belongs to
    // no sequence: a cut there splits none either.
    return isContinuation(cut) ? wanted : cut;
}

}  // namespace bw
