#include "platform/internet/canonical_url.h"

#include <algorithm>

#include "platform/codepage/utf8.h"
#include "platform/internet/dot_segments.h"

namespace bw {
namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(char16_t c) {
    return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsUnreservedOrSubDelim(char16_t c) {
    if (IsAsciiLetter(c) || IsAsciiDigit(c)) return true;
    return std::u16string_view(u"-._~!$&'()*+,;=").find(c) != std::u16string_view::npos;
}

bool IsPathCharacter(char16_t c) { return IsUnreservedOrSubDelim(c) || c == u':' || c == u'@'; }

bool IsPathOrSeparator(char16_t c) { return IsPathCharacter(c) || c == u'/'; }

// Brackets stay for IPv6 literals.
bool IsAuthorityCharacter(char16_t c) { return IsPathCharacter(c) || c == u'[' || c == u']'; }

// The length of a leading "scheme" that "://" follows, or 0.
std::size_t SchemeLength(std::u16string_view address) {
    if (address.empty() || !IsAsciiLetter(address[0])) return 0;
    std::size_t length = 1;
    while (length < address.size() &&
           (IsAsciiLetter(address[length]) || IsAsciiDigit(address[length]) ||
            address[length] == u'+' || address[length] == u'-' || address[length] == u'.')) {
        ++length;
    }
    return address.substr(length).starts_with(u"://") ? length : 0;
}

void AppendPercentEncoded(std::u16string_view characters, std::u16string& out) {
    static constexpr char16_t HEX[] = u"0123456789ABCDEF";
    std::string bytes;
    AppendUtf16AsUtf8(characters, bytes);
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        out.push_back(u'%');
        out.push_back(HEX[value >> 4]);
        out.push_back(HEX[value & 0x0F]);
    }
}

// Appends text with every character that allowed rejects percent-encoded;
// existing %XX escapes are kept.
void AppendEncoded(std::u16string_view text, bool (*allowed)(char16_t), std::u16string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) &&
            IsHexDigit(text[i + 2])) {
            out.append(text.substr(i, 3));
            i += 2;
        } else if (c < 0x80 && allowed(c)) {
            out.push_back(c);
        } else {
            const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
                              text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
            AppendPercentEncoded(text.substr(i, pair ? 2 : 1), out);
            if (pair) ++i;
        }
    }
}

}  // namespace

bool InternetCanonicalizeUrl(std::u16string_view address, std::size_t capacity,
                             std::u16string& canonical) {
    canonical.clear();
    std::u16string result;
    result.reserve(address.size());
    std::size_t pathStart = 0;
    // Where the path begins in result; encoding may have made the authority longer.
    std::size_t resultPathStart = 0;
    if (const std::size_t scheme = SchemeLength(address); scheme > 0) {
        const std::size_t authorityStart = scheme + 3;
        pathStart = std::min(address.find(u'/', authorityStart), address.size());
        result.append(address.substr(0, authorityStart));
        AppendEncoded(address.substr(authorityStart, pathStart - authorityStart),
                      IsAuthorityCharacter, result);
        resultPathStart = result.size();
    }
    std::u16string path;
    AppendEncoded(address.substr(pathStart), IsPathOrSeparator, path);
    result += RemoveDotSegments(path);
    // An address of a server alone names its root: "http://host" is "http://host/".
    if (pathStart > 0 && result.size() == resultPathStart) result.push_back(u'/');
    if (result.size() >= capacity) return false;
    canonical = std::move(result);
    return true;
}

}  // namespace bw
