#include "content/url_reference.h"

#include "platform/internet/dot_segments.h"

namespace bw {
namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool IsSchemeCharacter(char16_t c) {
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

// The part of the base path that a relative reference path follows (RFC 3986 section
// 5.2.3): up to and with its last '/'.
std::u16string_view MergedHead(const UrlParts& base) {
    if (base.hasAuthority && base.path.empty()) return u"/";
    const std::size_t slash = base.path.rfind(u'/');
    return slash == std::u16string_view::npos ? std::u16string_view()
                                              : base.path.substr(0, slash + 1);
}

}  // namespace

UrlParts SplitUrl(std::u16string_view text) {
    UrlParts parts;
    std::size_t at = 0;
    if (!text.empty() && IsAsciiLetter(text[0])) {
        std::size_t end = 1;
        while (end < text.size() && IsSchemeCharacter(text[end])) ++end;
        if (end < text.size() && text[end] == u':') {
            parts.scheme = text.substr(0, end);
            parts.hasScheme = true;
            at = end + 1;
        }
    }
    if (text.size() >= at + 2 && text[at] == u'/' && text[at + 1] == u'/') {
        const std::size_t start = at + 2;
        at = start;
        while (at < text.size() && text[at] != u'/' && text[at] != u'?' && text[at] != u'#') ++at;
        parts.authority = text.substr(start, at - start);
        parts.hasAuthority = true;
    }
    const std::size_t pathStart = at;
    while (at < text.size() && text[at] != u'?' && text[at] != u'#') ++at;
    parts.path = text.substr(pathStart, at - pathStart);
    if (at < text.size() && text[at] == u'?') {
        const std::size_t queryStart = ++at;
        while (at < text.size() && text[at] != u'#') ++at;
        parts.query = text.substr(queryStart, at - queryStart);
        parts.hasQuery = true;
    }
    return parts;
}

bool ResolveUrlParts(const UrlParts& base, const UrlParts& reference, ResolvedUrl& target) {
    if (!reference.hasScheme && !base.hasScheme) return false;
    // RFC 3986 section 5.2.2, written straight into target: nothing fails from here on.
    target = ResolvedUrl{};
    target.removeDotSegments = true;
    if (reference.hasScheme) {
        target.scheme = reference.scheme;
        target.authority = reference.authority;
        target.hasAuthority = reference.hasAuthority;
        target.pathTail = reference.path;
        target.query = reference.query;
        target.hasQuery = reference.hasQuery;
    } else {
        target.scheme = base.scheme;
        if (reference.hasAuthority) {
            target.authority = reference.authority;
            target.hasAuthority = true;
            target.pathTail = reference.path;
            target.query = reference.query;
            target.hasQuery = reference.hasQuery;
        } else {
            target.authority = base.authority;
            target.hasAuthority = base.hasAuthority;
            if (reference.path.empty()) {
                target.pathTail = base.path;
                target.removeDotSegments = false;
                target.query = reference.hasQuery ? reference.query : base.query;
                target.hasQuery = reference.hasQuery || base.hasQuery;
            } else {
                if (!reference.path.starts_with(u'/')) target.pathHead = MergedHead(base);
                target.pathTail = reference.path;
                target.query = reference.query;
                target.hasQuery = reference.hasQuery;
            }
        }
    }
    return true;
}

void AppendResolvedPath(const ResolvedUrl& url, std::u16string& out) {
    const std::size_t start = out.size();
    out.append(url.pathHead);
    out.append(url.pathTail);
    if (url.removeDotSegments) RemoveDotSegmentsAt(out, start);
}

bool ResolveReference(std::u16string_view baseText, std::u16string_view referenceText,
                      std::u16string& target) {
    ResolvedUrl result;
    if (!ResolveUrlParts(SplitUrl(baseText), SplitUrl(referenceText), result)) return false;
    target.assign(result.scheme);
    target += u':';
    if (result.hasAuthority) {
        target += u"//";
        target.append(result.authority);
    }
    AppendResolvedPath(result, target);
    if (result.hasQuery) {
        target += u'?';
        target.append(result.query);
    }
    return true;
}

}  // namespace bw
