#pragma once

// The page scanner as it read markup before it followed the browsers' reading, one character
// at a time and one link at a time: a tag name ends at a space, values end at '"', '?' or ','
// and rel at its first space, and a link is taken at its "</a>". It serves as the oracle for
// ExtractLinks on markup that both readings read alike.

#include <cstdint>
#include <string_view>

#include "content/link_extraction.h"

namespace bw::test {

// Files and counts the links of text as ExtractLinks does, without reporting progress.
void LiteralExtractLinks(LinkTargets targets, std::uint32_t page, std::u16string_view pageAddress,
                         std::u16string_view text, LinkMode mode);

}  // namespace bw::test
