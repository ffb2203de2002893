#include "content/path_pattern.h"

#include <re2/re2.h>

#include "content/link_address.h"
#include "content/utf8_text.h"

namespace bw {
namespace {

constexpr std::string_view WITHIN_SEGMENT = "[^/]*";
constexpr std::string_view ACROSS_SEGMENTS = ".*";
// After a '/': no segment, or any number of them, each with its '/'.
constexpr std::string_view WHOLE_SEGMENTS = "(?:.*/)?";

}  // namespace

std::string PathPatternAsRegex(std::u16string_view pattern) {
    std::u16string decoded;
    if (!pattern.starts_with(u'/')) decoded += u'/';
    AppendDecodedPath(pattern, decoded);
    const std::string path = WideToUtf8(decoded);

    std::string regex;
    std::size_t at = 0;
    while (at < path.size()) {
        const std::size_t stars = path.find('*', at);
        const std::size_t literalEnd = stars == std::string::npos ? path.size() : stars;
        regex += RE2::QuoteMeta(std::string_view(path).substr(at, literalEnd - at));
        if (stars == std::string::npos) break;
        std::size_t afterStars = path.find_first_not_of('*', stars);
        if (afterStars == std::string::npos) afterStars = path.size();
        if (afterStars - stars == 1) {
            regex += WITHIN_SEGMENT;
        } else if (path[stars - 1] == '/' && afterStars < path.size() && path[afterStars] == '/') {
            regex += WHOLE_SEGMENTS;
            ++afterStars;  // the segment's '/' is part of WHOLE_SEGMENTS
        } else {
            regex += ACROSS_SEGMENTS;
        }
        at = afterStars;
    }
    return regex;
}

}  // namespace bw
