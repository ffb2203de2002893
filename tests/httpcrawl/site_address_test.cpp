#include "httpcrawl/site_address.h"

#include <string>

#include <gtest/gtest.h>

#include "content/utf8_text.h"
#include "httpcrawl/crawl_settings_text.h"
#include "httpcrawl/redirect_target.h"

namespace bw {
namespace {

TEST(ReadTypedAddressTest, SchemeAndHostAreReadWithoutRegardToCase) {
    struct Case {
        std::u16string typed;
        bool ok;
        SiteScheme scheme;
        std::u16string host;
        std::u16string address;
    };
    const Case cases[] = {
        {u"www.example.test/a.html", true, SiteScheme::HTTP, u"www.example.test",
         u"www.example.test/a.html"},
        {u"http://www.example.test/a.html", true, SiteScheme::HTTP, u"www.example.test",
         u"www.example.test/a.html"},
        {u"HTTP://www.example.test/a.html", true, SiteScheme::HTTP, u"www.example.test",
         u"www.example.test/a.html"},
        {u"https://WWW.example.test", true, SiteScheme::HTTPS, u"WWW.example.test",
         u"WWW.example.test"},
        {u"HtTpS://localhost:8443/docs/", true, SiteScheme::HTTPS, u"localhost:8443",
         u"localhost:8443/docs/"},
        {u"https://a.b", false, SiteScheme::HTTPS, u"", u"a.b"},
    };
    for (const Case& c : cases) {
        SiteAddress site;
        std::u16string address;
        EXPECT_EQ(ReadTypedAddress(c.typed, site, address), c.ok) << WideToUtf8(c.typed);
        EXPECT_EQ(site.scheme, c.scheme) << WideToUtf8(c.typed);
        EXPECT_EQ(site.host, c.host) << WideToUtf8(c.typed);
        EXPECT_EQ(address, c.address) << WideToUtf8(c.typed);
    }
}

TEST(SiteAddressTest, BuildsCanonicalAddressesAndKnowsItsOwn) {
    const SiteAddress site{SiteScheme::HTTPS, u"www.example.test"};
    EXPECT_EQ(site.Origin(), u"https://www.example.test");
    EXPECT_EQ(site.RequestUrl(u"/docs/release notes.html"),
              "https://www.example.test/docs/release%20notes.html");
    EXPECT_EQ(site.RequestUrl(u"/caf\u00e9/../a.html"), "https://www.example.test/a.html");
    EXPECT_EQ(site.RequestUrlFromHost(u"www.example.test/docs/"), "https://www.example.test/docs/");
    EXPECT_EQ(site.RequestUrlFromHost(u"WWW.Example.Test/docs/"), "https://www.example.test/docs/");

    EXPECT_EQ(site.Normalized("http://WWW.Example.TEST/A.html"), "http://www.example.test/A.html");
    EXPECT_EQ(site.Normalized("https://other.test/a.html"), "https://other.test/a.html");
    for (const char* url : {"https://www.example.test/a.html", "http://WWW.EXAMPLE.test/",
                            "HTTPS://www.example.test"}) {
        EXPECT_TRUE(site.Holds(url)) << url;
    }
    for (const char* url : {"https://example.test/a.html", "ftp://www.example.test/",
                            "https://www.example.test.evil/", "www.example.test/a.html",
                            "https://www.example.test:8443/"}) {
        EXPECT_FALSE(site.Holds(url)) << url;
    }
}

TEST(RedirectTargetTest, ResolvesTheLocationOfRedirectsOnly) {
    struct Case {
        long status;
        const char* location;
        bool redirect;
        std::string target;
    };
    const Case cases[] = {
        {301, "/new.html", true, "http://www.example.test/new.html"},
        {302, "next.html#part", true, "http://www.example.test/docs/next.html"},
        {303, "https://www.example.test/a%20b.html?x=1", true,
         "https://www.example.test/a%20b.html"},
        {307, "//other.test/", true, "http://other.test/"},
        {308, "../up.html", true, "http://www.example.test/up.html"},
        {308, "mailto:me@example.test", false, ""},
        {300, "/new.html", false, ""},
        {304, "/new.html", false, ""},
        {200, "/new.html", false, ""},
    };
    for (const Case& c : cases) {
        HttpResponse response;
        response.status = c.status;
        response.location = c.location;
        std::string target;
        EXPECT_EQ(RedirectTarget("http://www.example.test/docs/old.html", response, target),
                  c.redirect)
            << c.status << " " << c.location;
        EXPECT_EQ(target, c.target) << c.status << " " << c.location;
    }
    HttpResponse withoutLocation;
    withoutLocation.status = 301;
    EXPECT_FALSE(IsRedirect(withoutLocation));
}

TEST(CrawlSettingsTextTest, NamesEverySetting) {
    EXPECT_EQ(CrawlSettingsText({}),
              u"Crawl settings: 4 connections at once, no pause between requests, certificates "
              u"verified");
    EXPECT_EQ(CrawlSettingsText({1, 250, false}),
              u"Crawl settings: 1 connection at once, a pause of 250 ms between requests, "
              u"certificates NOT verified (chosen for this crawl)");
}

}  // namespace
}  // namespace bw
