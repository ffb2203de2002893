#pragma once

#include <string>
#include <string_view>

namespace bw {

// Appends value, an attribute value as the markup writes it, with its character references
// decoded as browsers decode them in attribute values:
// - numeric ones, "&#38;" and "&#x26;" (the ';' may be missing): 0, surrogates and numbers past
//   U+10FFFF become U+FFFD, and 0x80..0x9F are read as windows-1252 bytes;
// - the named amp, lt, gt, quot (also in capitals, and without ';' unless a letter, a digit
//   or '=' follows, as old pages write them) and apos (with ';').
// Any other '&' is kept as written, other named references included.
void AppendDecodedAttributeValue(std::u16string_view value, std::u16string& out);

}  // namespace bw
