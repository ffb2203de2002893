#include "platform/internet/canonical_url.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

struct CanonicalCase {
    std::u16string_view address;
    std::u16string_view canonical;
};

const CanonicalCase CANONICAL_CASES[] = {
    // Unsafe characters of a path are encoded, upper-case hex.
    {u"/a b.html", u"/a%20b.html"},
    {u"/a#b?c.html", u"/a%23b%3Fc.html"},
    {u"/[x]\"<>\\^`{|}.html", u"/%5Bx%5D%22%3C%3E%5C%5E%60%7B%7C%7D.html"},
    {u"/tab\there", u"/tab%09here"},
    // Path characters stay as they are.
    {u"/a:b@c!$&'()*+,;=-._~/", u"/a:b@c!$&'()*+,;=-._~/"},
    // Non-ASCII as UTF-8 bytes, surrogate pairs as one character.
    {u"/caf\u00E9/\u20AC.html", u"/caf%C3%A9/%E2%82%AC.html"},
    {u"/\U0001F600.html", u"/%F0%9F%98%80.html"},
    // Escapes are kept; any other '%' is encoded.
    {u"/a%20b%c3%A9.html", u"/a%20b%c3%A9.html"},
    {u"/100%.html", u"/100%25.html"},
    {u"/%zz%4", u"/%25zz%254"},
    // Dot segments are resolved, never above the root.
    {u"/dir/./sub/../page.html", u"/dir/page.html"},
    {u"/a/b/../../../c.html", u"/c.html"},
    {u"/a/..", u"/"},
    {u"/a/.", u"/a/"},
    {u"/a/..b/.c", u"/a/..b/.c"},
    // Full addresses keep scheme and authority; only the path is rewritten.
    {u"http://www.example.test/a b/../c.html", u"http://www.example.test/c.html"},
    {u"HTTP://Host.Example:8080/A.html", u"HTTP://Host.Example:8080/A.html"},
    // A server alone names its root.
    {u"http://www.example.test", u"http://www.example.test/"},
    {u"http://user@[::1]:80/x", u"http://user@[::1]:80/x"},
    {u"http://b\u00FCcher.test/x", u"http://b%C3%BCcher.test/x"},
    // An authority that encoding lengthens still gets its root path.
    {u"http://b\u00FCcher.test", u"http://b%C3%BCcher.test/"},
    {u"http://a b", u"http://a%20b/"},
    // Without "://" the whole address is path ("host:port" stays).
    {u"localhost:8080/x y.html", u"localhost:8080/x%20y.html"},
    {u"", u""},
};

TEST(CanonicalUrlTest, EncodesAndResolvesTable) {
    for (const CanonicalCase& c : CANONICAL_CASES) {
        std::u16string canonical = u"old";
        EXPECT_TRUE(InternetCanonicalizeUrl(c.address, 2100, canonical));
        EXPECT_EQ(canonical, c.canonical);
    }
}

// The capacity counts a terminator, as a fixed buffer of that many units would.
TEST(CanonicalUrlTest, FailsWhenTheResultDoesNotFit) {
    std::u16string canonical;
    EXPECT_TRUE(InternetCanonicalizeUrl(u"/a b", 7, canonical));
    EXPECT_EQ(canonical, u"/a%20b");
    EXPECT_FALSE(InternetCanonicalizeUrl(u"/a b", 6, canonical));
    EXPECT_TRUE(canonical.empty());

    // Encoding can triple the length: a 1,000-character address of spaces does
    // not fit 2,100 units any more.
    EXPECT_FALSE(InternetCanonicalizeUrl(u"/" + std::u16string(1000, u' '), 2100, canonical));
    EXPECT_TRUE(InternetCanonicalizeUrl(u"/" + std::u16string(699, u' '), 2100, canonical));
    EXPECT_EQ(canonical.size(), 1u + 699 * 3);
}

}  // namespace
}  // namespace bw
