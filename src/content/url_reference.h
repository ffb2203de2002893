#pragma once

#include <string>
#include <string_view>

namespace bw {

// The components of an address or reference (RFC 3986, appendix B), as views into the text
// they were split from. The fragment is not kept.
struct UrlParts {
    std::u16string_view scheme;
    std::u16string_view authority;
    std::u16string_view path;
    std::u16string_view query;
    bool hasScheme = false;
    bool hasAuthority = false;
    bool hasQuery = false;
};

// Splits text into its components; a "#" and what follows it are dropped. Never fails: a
// text without scheme or authority is all path (and query).
[[nodiscard]] UrlParts SplitUrl(std::u16string_view text);

// An absolute address resolved from a reference; the views point into the texts of the
// base and the reference it was resolved from, which must outlive it. Its path is pathHead
// followed by pathTail, with the dot segments still in when removeDotSegments is set:
// AppendResolvedPath writes it out.
struct ResolvedUrl {
    std::u16string_view scheme;
    std::u16string_view authority;
    std::u16string_view pathHead;
    std::u16string_view pathTail;
    std::u16string_view query;
    bool hasAuthority = false;
    bool hasQuery = false;
    bool removeDotSegments = false;
};

// Appends the path of url, with its dot segments removed when removeDotSegments is set.
void AppendResolvedPath(const ResolvedUrl& url, std::u16string& out);

// ResolveReference on split texts. False, target untouched, when neither has a scheme.
[[nodiscard]] bool ResolveUrlParts(const UrlParts& base, const UrlParts& reference,
                                   ResolvedUrl& target);

// Resolves reference against base as RFC 3986 section 5.2 does (strict: a scheme in the
// reference makes it absolute), "." and ".." segments removed. Success: target holds the
// absolute address without fragment. False, target untouched, when neither the reference
// nor base has a scheme.
[[nodiscard]] bool ResolveReference(std::u16string_view base, std::u16string_view reference,
                                    std::u16string& target);

}  // namespace bw
