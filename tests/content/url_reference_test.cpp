#include "content/url_reference.h"

#include <string>

#include <gtest/gtest.h>

#include "content/host_of_address.h"
#include "content/link_address.h"
#include "link_test_site.h"

namespace bw {
namespace {

using test::Narrow;

// The reference resolution examples of RFC 3986 section 5.4, fragments dropped.
TEST(ResolveReferenceTest, Rfc3986Examples) {
    const std::u16string base = u"http://a/b/c/d;p?q";
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"g:h", u"g:h"},
        {u"g", u"http://a/b/c/g"},
        {u"./g", u"http://a/b/c/g"},
        {u"g/", u"http://a/b/c/g/"},
        {u"/g", u"http://a/g"},
        {u"//g", u"http://g"},
        {u"?y", u"http://a/b/c/d;p?y"},
        {u"g?y", u"http://a/b/c/g?y"},
        {u"#s", u"http://a/b/c/d;p?q"},
        {u"g#s", u"http://a/b/c/g"},
        {u";x", u"http://a/b/c/;x"},
        {u"", u"http://a/b/c/d;p?q"},
        {u".", u"http://a/b/c/"},
        {u"./", u"http://a/b/c/"},
        {u"..", u"http://a/b/"},
        {u"../g", u"http://a/b/g"},
        {u"../..", u"http://a/"},
        {u"../../g", u"http://a/g"},
        {u"../../../g", u"http://a/g"},
        {u"/./g", u"http://a/g"},
        {u"/../g", u"http://a/g"},
        {u"g.", u"http://a/b/c/g."},
        {u"..g", u"http://a/b/c/..g"},
        {u"./../g", u"http://a/b/g"},
        {u"g/./h", u"http://a/b/c/g/h"},
        {u"g/../h", u"http://a/b/c/h"},
        {u"http:g", u"http:g"},
    };
    for (const auto& [reference, expected] : cases) {
        std::u16string target;
        ASSERT_TRUE(ResolveReference(base, reference, target)) << Narrow(reference);
        EXPECT_EQ(target, expected) << Narrow(reference);
    }
}

TEST(ResolveReferenceTest, AuthorityWithoutPathGetsARootPath) {
    std::u16string target;
    ASSERT_TRUE(ResolveReference(u"http://host", u"a.html", target));
    EXPECT_EQ(target, u"http://host/a.html");
}

TEST(ResolveReferenceTest, RelativeReferenceNeedsAnAbsoluteBase) {
    std::u16string target = u"untouched";
    EXPECT_FALSE(ResolveReference(u"host/dir/page.html", u"a.html", target));
    EXPECT_FALSE(ResolveReference(u"", u"/a.html", target));
    EXPECT_EQ(target, u"untouched");
}

TEST(AppendDecodedPathTest, Table) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"/a%20b.html", u"/a b.html"},
        {u"/%C3%A9t%c3%a9.html", u"/\u00e9t\u00e9.html"},  // either hex case
        {u"/%F0%9F%98%80.html", u"/\U0001F600.html"},      // four bytes: a surrogate pair
        {u"/a%2Fb.html", u"/a%2Fb.html"},                  // '/' would split the segment
        {u"/100%25.html", u"/100%25.html"},                // '%' would start a new escape
        {u"/%00%1F%7F.html", u"/%00%1F%7F.html"},          // controls stay escaped
        {u"/%E9t%E9.html", u"/%E9t%E9.html"},              // Latin-1 bytes are not UTF-8
        {u"/%C3.html", u"/%C3.html"},                      // a cut sequence
        {u"/%C0%AF.html", u"/%C0%AF.html"},                // overlong '/'
        {u"/%ED%A0%80.html", u"/%ED%A0%80.html"},          // an encoded surrogate
        {u"/%E9%C3%A9", u"/%E9\u00e9"},                    // ill-formed byte, then a character
        {u"/50%off.html", u"/50%off.html"},                // not an escape
        {u"/end%2", u"/end%2"},
        {u"/%41%42c", u"/ABc"},
    };
    for (const auto& [path, expected] : cases) {
        std::u16string out;
        AppendDecodedPath(path, out);
        EXPECT_EQ(out, expected) << Narrow(path);
    }
}

TEST(ResolveLinkAddressTest, Table) {
    const std::u16string page = u"http://www.example.test/dir/page.html";
    struct Case {
        std::u16string reference;
        bool resolved;
        std::u16string address;
    };
    const Case cases[] = {
        {u"a.html", true, u"http://www.example.test/dir/a.html"},
        {u"../b.html", true, u"http://www.example.test/b.html"},
        {u"sub/c.html", true, u"http://www.example.test/dir/sub/c.html"},
        {u"/d.html#top", true, u"http://www.example.test/d.html"},
        {u"#top", true, u"http://www.example.test/dir/page.html"},
        {u"/e.html?x=1", true, u"http://www.example.test/e.html"},
        {u"/%C3%A9.html", true, u"http://www.example.test/\u00e9.html"},
        {u" \t/f.html\n ", true, u"http://www.example.test/f.html"},
        {u"//cdn.example.test/g.html", true, u"http://cdn.example.test/g.html"},
        {u"HTTPS://www.example.test/h.html", true, u"HTTPS://www.example.test/h.html"},
        {u"mailto:someone@example.test", false, u""},
        {u"javascript:void(0)", false, u""},
        {u"ftp://www.example.test/f.html", false, u""},
        {u"http:relative.html", false, u""},  // a scheme without an authority
    };
    for (const Case& c : cases) {
        std::u16string address = u"untouched";
        EXPECT_EQ(ResolveLinkAddress(page, c.reference, address), c.resolved)
            << Narrow(c.reference);
        EXPECT_EQ(address, c.resolved ? c.address : u"untouched") << Narrow(c.reference);
    }
}

// The host read along with the resolving must be the one HostOfAddress reads from the
// resolved address, for hosts of every length and paths that begin with "//" again.
TEST(ResolveLinkAddressAndHostTest, AgreesWithReadingTheHostOfTheResolvedAddress) {
    const std::u16string longHost(MAX_HOST_LENGTH + 5, u'h');
    const std::u16string bases[] = {u"http://www.example.test/dir/page.html",
                                    u"https://user@Host.Example:8080/x/", u"http://abc/",
                                    u"http://www.example.test"};
    const std::u16string references[] = {u"a.html",
                                         u"../../b.html",
                                         u"/c.html?q#f",
                                         u"",
                                         u"#top",
                                         u"?x=1",
                                         u"/..//d.html",
                                         u"/.//e.html",
                                         u"//cdn.example.test/g.html",
                                         u"//a.b/x",
                                         u"//abcd",
                                         u"http:///x.html",
                                         u"HTTP://WWW.EXAMPLE.TEST",
                                         u"http://www.example.test//x//y.html",
                                         u"/%2F%2Fz.html",
                                         u"//" + longHost + u"/i.html",
                                         u"http://" + longHost,
                                         u"mailto:x@example.test",
                                         u"http:relative.html",
                                         u"//x//y/z.html"};
    for (const std::u16string& base : bases) {
        for (const std::u16string& reference : references) {
            std::u16string expectedAddress;
            std::u16string_view expectedHost;
            const bool resolved = ResolveLinkAddress(base, reference, expectedAddress);
            const bool hasHost = resolved && HostOfAddress(expectedAddress, expectedHost);

            std::u16string address;
            std::u16string_view host;
            EXPECT_EQ(ResolveLinkAddressAndHost(SplitUrl(base), reference, address, host), hasHost)
                << Narrow(base) << " " << Narrow(reference);
            if (resolved) {
                EXPECT_EQ(address, expectedAddress) << Narrow(reference);
            }
            if (hasHost) {
                EXPECT_EQ(host, expectedHost) << Narrow(base) << " " << Narrow(reference);
            }
        }
    }
}

std::u16string_view TrimWhiteSpace(std::u16string_view text) {
    const std::u16string_view space = u" \t\n\r\f";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::u16string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

bool IsHttpScheme(std::u16string_view scheme) {
    std::u16string lower(scheme);
    for (char16_t& c : lower) c = c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
    return lower == u"http" || lower == u"https";
}

// The address a link is filed under, written in one go, must be the general resolution
// (ResolveReference on the trimmed reference) with its query dropped and its path decoded,
// for every form of reference against every form of base.
TEST(ResolveLinkAddressTest, AgreesWithTheGeneralResolution) {
    const std::u16string longPath = u"/" + std::u16string(5000, u'p') + u"/../q.html";
    const std::u16string bases[] = {u"http://www.example.test/d01/s2/p00001.html",
                                    u"http://www.example.test",
                                    u"https://user@Host.Example:8080/a/./b/../c/?q=1",
                                    u"http://www.example.test/caf%C3%A9/x.html",
                                    u"mailto:x@example.test",
                                    u"relative/base.html"};
    const std::u16string references[] = {u"p2.html",
                                         u"../s3/p3.html",
                                         u"../../d04/s1/p4.html",
                                         u"../../../../../up.html",
                                         u"/abs/p5.html",
                                         u"//cdn.example.test/g.html",
                                         u"//cdn.example.test",
                                         u"http://www.example.test/h.html",
                                         u"HTTPS://WWW.EXAMPLE.TEST/./i/../j.html",
                                         u"?x=1",
                                         u"#top",
                                         u"/k.html?x=1#top",
                                         u"p.html#a?b",
                                         u"./l.html",
                                         u"../m/./n/../o.html",
                                         u"/..",
                                         u"..",
                                         u".",
                                         u"../",
                                         u"%2E%2E/p.html",
                                         u"caf%C3%A9.html",
                                         u"%2F%2F%3F%23.html",
                                         u"%FF%C3.html",
                                         u" \t../r.html\n",
                                         u"",
                                         u"   ",
                                         longPath,
                                         u"mailto:someone@example.test",
                                         u"http:relative.html"};
    for (const std::u16string& base : bases) {
        for (const std::u16string& reference : references) {
            std::u16string general;
            bool expected = ResolveReference(base, TrimWhiteSpace(reference), general);
            const UrlParts parts = SplitUrl(general);
            expected = expected && parts.hasAuthority && IsHttpScheme(parts.scheme);
            std::u16string expectedAddress;
            if (expected) {
                const std::size_t pathStart = parts.path.data() - general.data();
                expectedAddress = general.substr(0, pathStart);
                AppendDecodedPath(parts.path, expectedAddress);
            }
            std::u16string address = u"untouched";
            EXPECT_EQ(ResolveLinkAddress(base, reference, address), expected)
                << Narrow(base) << " " << Narrow(reference);
            EXPECT_EQ(address, expected ? expectedAddress : u"untouched")
                << Narrow(base) << " " << Narrow(reference);
        }
    }
}

}  // namespace
}  // namespace bw
