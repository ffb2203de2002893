#pragma once

#include <string>
#include <string_view>

namespace bw {

// Appends the UTF-16 form of UTF-8 bytes to text. Each maximal ill-formed
// subsequence (a stray continuation byte, a cut or overlong sequence, an encoded
// surrogate, a value beyond U+10FFFF) becomes one U+FFFD; nothing else is lost.
// Appends at most one UTF-16 unit per byte.
void AppendUtf8AsUtf16(std::string_view bytes, std::u16string& text);

// Appends the UTF-8 form of UTF-16 text to bytes; an unpaired surrogate becomes
// U+FFFD (EF BF BD).
void AppendUtf16AsUtf8(std::u16string_view text, std::string& bytes);

// Appends a Unicode scalar value (at most U+10FFFF, not a surrogate) to text as one UTF-16
// unit, or two beyond U+FFFF.
void AppendCodePointAsUtf16(char32_t codePoint, std::u16string& text);

// True when bytes are well-formed UTF-8 (no ill-formed subsequence at all).
[[nodiscard]] bool IsValidUtf8(std::string_view bytes);

// The length of the well-formed UTF-8 sequence that starts at bytes[at] (1 to 4); 0 when
// the bytes there are ill-formed. at must be inside bytes.
[[nodiscard]] std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t at);

// Where to end a slice of bytes that should end near `wanted` (at most bytes.size()) so
// that decoding the slices one after another (AppendUtf8AsUtf16) gives what decoding all
// of bytes gives: wanted, moved back by at most three bytes so that no sequence is cut.
[[nodiscard]] std::size_t Utf8SliceEnd(std::string_view bytes, std::size_t wanted);

}  // namespace bw
