#include "content/link_address.h"

#include <cstdint>

#include "content/ascii_text.h"
#include "content/host_of_address.h"
#include "platform/codepage/utf8.h"
#include "platform/internet/dot_segments.h"

namespace bw {
namespace {

// A literal's length comes with it, so appending one measures nothing at run time.
using namespace std::string_view_literals;

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

bool IsEscapeAt(std::u16string_view text, std::size_t i) {
    return i + 2 < text.size() && text[i] == u'%' && HexValue(text[i + 1]) >= 0 &&
           HexValue(text[i + 2]) >= 0;
}

// Reads one well-formed UTF-8 sequence from the start of bytes. Success: its code point
// and length. False for a stray, cut or overlong sequence, a surrogate or a value beyond
// U+10FFFF.
bool ReadUtf8(std::u16string_view bytes, char32_t& codePoint, std::size_t& length) {
    const char16_t lead = bytes[0];
    char16_t low = 0x80;
    char16_t high = 0xBF;
    if (lead < 0x80) {
        codePoint = lead;
        length = 1;
        return true;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return false;
    }
    if (bytes.size() < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
        const char16_t next = bytes[i];
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return false;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return true;
}

bool StaysEscaped(char32_t codePoint) {
    return codePoint < 0x20 || codePoint == 0x7F || codePoint == u'/' || codePoint == u'%';
}

// Decodes the run of escapes escapes[0..] (each 3 characters: "%XX").
void AppendDecodedRun(std::u16string_view escapes, std::u16string& out) {
    std::u16string bytes;
    for (std::size_t i = 0; i < escapes.size(); i += 3) {
        bytes += static_cast<char16_t>(HexValue(escapes[i + 1]) * 16 + HexValue(escapes[i + 2]));
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        char32_t codePoint = 0;
        std::size_t length = 0;
        if (ReadUtf8(std::u16string_view(bytes).substr(at), codePoint, length) &&
            !StaysEscaped(codePoint)) {
            AppendCodePointAsUtf16(codePoint, out);
            at += length;
        } else {
            out.append(escapes.substr(at * 3, 3));
            ++at;
        }
    }
}

bool IsHttpScheme(std::u16string_view scheme) {
    if (scheme.size() != 4 && scheme.size() != 5) return false;
    constexpr std::u16string_view HTTPS = u"https";
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        const char16_t c = scheme[i] >= u'A' && scheme[i] <= u'Z' ? scheme[i] + 32 : scheme[i];
        if (c != HTTPS[i]) return false;
    }
    return true;
}

// Whether text holds a '%', tested without a branch per character.
bool HoldsPercent(std::u16string_view text) {
    unsigned found = 0;
    for (const char16_t c : text) found |= static_cast<unsigned>(c == u'%');
    return found != 0;
}

char16_t* CopyTo(char16_t* out, std::u16string_view text) {
    std::char_traits<char16_t>::copy(out, text.data(), text.size());
    return out + text.size();
}

// Writes url as "scheme://authority/path" over address in one go, its storage reused from
// link to link; the dot segments are removed in place only when the path holds some that
// JoinWithoutDotSegments does not resolve beforehand.
void WriteLinkAddress(const ResolvedUrl& url, std::u16string& address, std::size_t& authorityStart,
                      std::size_t& pathStart) {
    std::size_t headLength = url.pathHead.size();
    std::size_t tailStart = 0;
    const bool dotFree = !url.removeDotSegments ||
                         JoinWithoutDotSegments(url.pathHead, url.pathTail, headLength, tailStart);
    const std::u16string_view head = url.pathHead.substr(0, headLength);
    const std::u16string_view tail = url.pathTail.substr(tailStart);
    authorityStart = url.scheme.size() + 3;
    pathStart = authorityStart + url.authority.size();
    address.resize(pathStart + head.size() + tail.size());
    char16_t* out = CopyTo(address.data(), url.scheme);
    out = CopyTo(out, u"://"sv);
    out = CopyTo(out, url.authority);
    out = CopyTo(out, head);
    CopyTo(out, tail);
    if (!dotFree) RemoveDotSegmentsAt(address, pathStart);
}

// ResolveLinkAddress; the authority of address is [authorityStart, pathStart), its path
// the rest.
bool BuildLinkAddress(const UrlParts& base, std::u16string_view reference, std::u16string& address,
                      std::size_t& authorityStart, std::size_t& pathStart) {
    ResolvedUrl resolved;
    if (!ResolveUrlParts(base, SplitUrl(TrimAsciiWhitespace(reference)), resolved)) return false;
    if (!IsHttpScheme(resolved.scheme) || !resolved.hasAuthority) return false;
    WriteLinkAddress(resolved, address, authorityStart, pathStart);
    // Decoding needs the whole path first; most paths have nothing to decode.
    if (HoldsPercent(std::u16string_view(address).substr(pathStart))) {
        const std::u16string path = address.substr(pathStart);
        address.resize(pathStart);
        AppendDecodedPath(path, address);
    }
    return true;
}

}  // namespace

void AppendDecodedPath(std::u16string_view path, std::u16string& out) {
    std::size_t i = 0;
    while (i < path.size()) {
        if (!IsEscapeAt(path, i)) {
            out += path[i++];
            continue;
        }
        const std::size_t start = i;
        while (IsEscapeAt(path, i)) i += 3;
        AppendDecodedRun(path.substr(start, i - start), out);
    }
}

bool ResolveLinkAddress(const UrlParts& base, std::u16string_view reference,
                        std::u16string& address) {
    std::size_t authorityStart = 0;
    std::size_t pathStart = 0;
    return BuildLinkAddress(base, reference, address, authorityStart, pathStart);
}

bool ResolveLinkAddressAndHost(const UrlParts& base, std::u16string_view reference,
                               std::u16string& address, std::u16string_view& host) {
    std::size_t authorityStart = 0;
    std::size_t pathStart = 0;
    if (!BuildLinkAddress(base, reference, address, authorityStart, pathStart)) return false;
    const std::u16string_view text = address;
    const std::u16string_view path = text.substr(pathStart);
    // Neither the scheme nor the authority holds a '/', so the host is the authority unless
    // the path begins with another "//" or not with a '/'.
    if (!path.empty() && (path[0] != u'/' || path.starts_with(u"//"sv))) {
        return HostOfAddress(text, host);
    }
    return HostOfHostText(text.substr(authorityStart, pathStart - authorityStart), host);
}

bool ResolveLinkAddress(std::u16string_view base, std::u16string_view reference,
                        std::u16string& address) {
    return ResolveLinkAddress(SplitUrl(base), reference, address);
}

}  // namespace bw
