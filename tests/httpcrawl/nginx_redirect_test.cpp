// Redirects as a real server sends them: nginx's http server sending every request to https
// on the same host, and "return" locations of each redirect status.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crawl_harness.h"
#include "httpcrawl/http_crawl.h"
#include "platform/net/host_override.h"
#include "servers/nginx_server.h"
#include "servers/scoped_environment.h"
#include "servers/served_fixture.h"
#include "servers/temp_dir.h"
#include "servers/test_certificate.h"

namespace bw {
namespace {

using test::CrawlHarness;
using PageRow = CrawlHarness::PageRow;

// Splits the log at its CR LF pairs, keeping a last line that has no pair after it. Stepping two
// past the end of the text is what ends the loop then.
std::vector<std::u16string> LogLines(const CrawlHarness& harness) {
    std::vector<std::u16string> lines;
    const std::u16string& text = harness.log.Text();
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(u"\r\n", start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Uses two servers under one host name: a plain one that only redirects, and a TLS one that holds
// the pages. The crawl starts at the plain address and has to move the whole site to https, so
// that no page is left in the tree under http.
TEST(NginxRedirectTest, AnHttpSiteThatSendsItsVisitorsToHttpsIsCrawledOverHttps) {
    test::TestCertificate certificate;
    std::string error;
    ASSERT_TRUE(certificate.Create({"www.example.test"}, error)) << error;
    test::NginxOptions secure;
    secure.certificateFile = certificate.CertificateFile();
    secure.keyFile = certificate.KeyFile();
    test::ServedFixture site;
    ASSERT_TRUE(site.Start("http_basic", "www.example.test", test::UtcTime(2024, 3, 15, 10, 0, 0),
                           {}, error, secure))
        << error;
    // The plain server gets an empty folder, so whatever is found must have come from the TLS
    // server.
    test::TempDir empty;
    test::NginxServer plain;
    // $request_uri carries the path over, so /index.html is sent to the same path under https.
    ASSERT_TRUE(plain.Start(empty.Path(), error,
                            "location / { return 301 https://www.example.test$request_uri; }"))
        << error;
    // The name's http goes to the plain server; its https, port 443, to the fixture's.
    const ScopedHostOverride http("www.example.test", 80, plain.Port());
    // Overrides are given per port here, because the two schemes share the name and only 80 and
    // 443 tell them apart.
    const ScopedHostOverride https("www.example.test", 443, site.Server().Port());
    // The certificate was made for this test, so it has to be trusted before the crawl, or the
    // move to https would end in a refused connection.
    const test::ScopedEnvironment trust("SSL_CERT_FILE", certificate.CertificateFile());

    CrawlHarness harness;
    EXPECT_TRUE(
        CrawlHttpSite({u"http://www.example.test/index.html", {}, {}}, harness.Environment()));

    const std::vector<std::u16string> lines = LogLines(harness);
    // Fatal, because the lines checked next are read by index.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[3], u"OK Connecting to Internet HTTP URL www.example.test");
    EXPECT_EQ(lines[4],
              u"OK Getting HTTP Page www.example.test/index.html redirected to "
              u"https://www.example.test/index.html");
    // The move is logged straight after the redirect, and the next fetch is for the bare host on
    // the new site.
    EXPECT_EQ(lines[5], u"OK Moving to Internet HTTP Site https://www.example.test");
    EXPECT_EQ(lines[6], u"OK Getting HTTP Page www.example.test");
    EXPECT_EQ(harness.tree.siteScheme(), SiteScheme::HTTPS);
    std::vector<PageRow> pages = harness.Pages();
    ASSERT_EQ(pages.size(), 8u);
    // Each of the eight addresses must begin with https, which shows that the start page was not
    // also kept under its http address. Only gone.html may be unreached.
    for (const PageRow& page : pages) {
        EXPECT_TRUE(page.url.starts_with(u"https://www.example.test/")) << WideToUtf8(page.url);
        EXPECT_EQ(page.state,
                  page.url.ends_with(u"/gone.html") ? PageState::UNREACHED : PageState::REACHED)
            << WideToUtf8(page.url);
    }
}

// Covers 301, 302, 307 and 308 with one page each, and then checks that following them did not
// fetch an address twice.
TEST(NginxRedirectTest, EveryRedirectStatusIsFollowedByTheCrawl) {
    test::ServedFixture site;
    std::string error;
    test::NginxOptions options;
    options.accessLog = true;
    // The exact-match locations answer before nginx looks for files, so the four pages need not
    // exist in the fixture.
    options.extraServerConfig =
        "location = /moved.html { return 301 /about.html; }\n"
        "location = /found.html { return 302 /docs/guide.html; }\n"
        "location = /temporary.html { return 307 http://www.example.test/new.html; }\n"
        "location = /permanent.html { return 308 https://www.elsewhere.test/; }\n";
    ASSERT_TRUE(site.Start("http_basic", "www.example.test", test::UtcTime(2024, 3, 15, 10, 0, 0),
                           {}, error, options))
        << error;
    // Adds a start page to the served folder whose only links are the four redirecting addresses.
    ASSERT_TRUE(site.WriteFile("redirects.html",
                               "<a href=\"moved.html\">1</a><a href=\"found.html\">2</a>"
                               "<a href=\"temporary.html\">3</a><a href=\"permanent.html\">4</a>"));
    ASSERT_TRUE(site.WriteFile("new.html", "<p>new</p>"));

    CrawlHarness harness;
    // The address has no scheme; the pages are looked up under http below, so that is what it has
    // to mean.
    EXPECT_TRUE(CrawlHttpSite({u"www.example.test/redirects.html", {}, {}}, harness.Environment()));

    struct Case {
        std::u16string_view page;
        std::u16string_view target;
    };
    const Case cases[] = {
        {u"/moved.html", u"/about.html"},
        {u"/found.html", u"/docs/guide.html"},
        {u"/temporary.html", u"/new.html"},
        {u"/permanent.html", u"https://www.elsewhere.test/"},
    };
    for (const Case& c : cases) {
        const std::uint32_t page =
            harness.PageAt(u"http://www.example.test" + std::u16string(c.page));
        // Zero means that the address is not in the tree. The check is fatal so that the lookups
        // below are not made with that number.
        ASSERT_NE(page, 0u) << WideToUtf8(c.page);
        EXPECT_EQ(harness.tree.page(page).state(), PageState::REDIRECTED) << WideToUtf8(c.page);
        EXPECT_EQ(harness.tree.RedirectTarget(page), c.target) << WideToUtf8(c.page);
    }
    // The start page does not link to new.html, only to the address that redirects there, so the
    // redirect has to lead the crawl to it.
    EXPECT_EQ(harness.tree.page(harness.PageAt(u"http://www.example.test/new.html")).state(),
              PageState::REACHED);
    // One request per address.
    std::vector<std::string> requests;
    for (const std::string& line : site.Server().AccessLog()) {
        // Drops what stands before the first quote, such as the time, which could make two
        // requests for one address look different.
        requests.push_back(line.substr(line.find('"')));
    }
    std::sort(requests.begin(), requests.end());
    // After sorting, equal entries lie side by side, so finding no equal neighbours means that no
    // request was repeated.
    EXPECT_EQ(std::adjacent_find(requests.begin(), requests.end()), requests.end());
}

}  // namespace
}  // namespace bw
