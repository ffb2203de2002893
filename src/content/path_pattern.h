#pragma once

#include <string>
#include <string_view>

namespace bw {

// A path pattern as the regular expression (RE2's syntax, UTF-8) that matches exactly the
// paths it names, for a whole-path match. In the pattern '*' stands for any run of characters
// but '/', "**" (or more stars) for any run at all, and a "**" that fills a whole segment
// ("/docs/**/a.html") for any number of segments, none included; every other character stands
// for itself. The pattern is read from the site's top, so a first '/' may be left out, and its
// %XX escapes are decoded as a link's are (AppendDecodedPath), so that it compares with the
// paths the tree holds.
[[nodiscard]] std::string PathPatternAsRegex(std::u16string_view pattern);

}  // namespace bw
