#include "httpcrawl/url_reference.h"

namespace bw {
namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool IsSchemeCharacter(char16_t c) {
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

// RFC 3986 section 5.2.4.
std::u16string RemoveDotSegments(std::u16string_view input) {
    std::u16string output;
    output.reserve(input.size());
    const auto dropLastSegment = [&output] {
        const std::size_t slash = output.rfind(u'/');
        output.resize(slash == std::u16string::npos ? 0 : slash);
    };
    while (!input.empty()) {
        if (input.starts_with(u"../")) {
            input.remove_prefix(3);
        } else if (input.starts_with(u"./")) {
            input.remove_prefix(2);
        } else if (input.starts_with(u"/./")) {
            input.remove_prefix(2);
        } else if (input == u"/.") {
            input = u"/";
        } else if (input.starts_with(u"/../")) {
            input.remove_prefix(3);
            dropLastSegment();
        } else if (input == u"/..") {
            input = u"/";
            dropLastSegment();
        } else if (input == u"." || input == u"..") {
            input = {};
        } else {
            const std::size_t next = input.find(u'/', 1);
            const std::size_t length = next == std::u16string_view::npos ? input.size() : next;
            output.append(input.substr(0, length));
            input.remove_prefix(length);
        }
    }
    return output;
}

// RFC 3986 section 5.2.3.
std::u16string MergePaths(const UrlParts& base, std::u16string_view referencePath) {
    std::u16string merged;
    if (base.hasAuthority && base.path.empty()) {
        merged = u"/";
    } else {
        const std::size_t slash = base.path.rfind(u'/');
        if (slash != std::u16string_view::npos) merged = base.path.substr(0, slash + 1);
    }
    merged.append(referencePath);
    return merged;
}

}  // namespace

UrlParts SplitUrl(std::u16string_view text) {
    UrlParts parts;
    if (const std::size_t hash = text.find(u'#'); hash != std::u16string_view::npos) {
        text = text.substr(0, hash);
    }
    if (!text.empty() && IsAsciiLetter(text[0])) {
        std::size_t end = 1;
        while (end < text.size() && IsSchemeCharacter(text[end])) ++end;
        if (end < text.size() && text[end] == u':') {
            parts.scheme = text.substr(0, end);
            parts.hasScheme = true;
            text.remove_prefix(end + 1);
        }
    }
    if (text.starts_with(u"//")) {
        text.remove_prefix(2);
        const std::size_t end = text.find_first_of(u"/?");
        parts.authority = text.substr(0, end);
        parts.hasAuthority = true;
        text.remove_prefix(parts.authority.size());
    }
    const std::size_t question = text.find(u'?');
    parts.path = text.substr(0, question);
    if (question != std::u16string_view::npos) {
        parts.query = text.substr(question + 1);
        parts.hasQuery = true;
    }
    return parts;
}

bool ResolveReference(std::u16string_view baseText, std::u16string_view referenceText,
                      std::u16string& target) {
    const UrlParts reference = SplitUrl(referenceText);
    const UrlParts base = SplitUrl(baseText);
    if (!reference.hasScheme && !base.hasScheme) return false;

    // RFC 3986 section 5.2.2.
    UrlParts result;
    std::u16string path;
    if (reference.hasScheme) {
        result = reference;
        path = RemoveDotSegments(reference.path);
    } else {
        result.scheme = base.scheme;
        result.hasScheme = true;
        if (reference.hasAuthority) {
            result.authority = reference.authority;
            result.hasAuthority = true;
            path = RemoveDotSegments(reference.path);
            result.query = reference.query;
            result.hasQuery = reference.hasQuery;
        } else {
            result.authority = base.authority;
            result.hasAuthority = base.hasAuthority;
            if (reference.path.empty()) {
                path = base.path;
                result.query = reference.hasQuery ? reference.query : base.query;
                result.hasQuery = reference.hasQuery || base.hasQuery;
            } else {
                path = RemoveDotSegments(reference.path.starts_with(u'/')
                                             ? std::u16string(reference.path)
                                             : MergePaths(base, reference.path));
                result.query = reference.query;
                result.hasQuery = reference.hasQuery;
            }
        }
    }

    target.assign(result.scheme);
    target += u':';
    if (result.hasAuthority) {
        target += u"//";
        target.append(result.authority);
    }
    target += path;
    if (result.hasQuery) {
        target += u'?';
        target.append(result.query);
    }
    return true;
}

}  // namespace bw
