// The fixture site crawled over TLS from loopback nginx with a certificate made for the test:
// trusted through SSL_CERT_FILE, not trusted at all, and with verification skipped.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crawl_harness.h"
#include "httpcrawl/http_crawl.h"
#include "servers/scoped_environment.h"
#include "servers/served_fixture.h"
#include "servers/test_certificate.h"

namespace bw {
namespace {

using test::CrawlHarness;
using PageRow = CrawlHarness::PageRow;

// The host must match both the name in the certificate and the name the fixture site is served
// under.
constexpr std::u16string_view START = u"https://www.example.test/index.html";

// Serves the fixture site over TLS and leaves each test to decide whether the certificate is
// trusted. Nothing here makes it trusted, so a test that does nothing more sees an unknown issuer.
class HttpsCrawlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // The certificate has to exist before the server options are filled in, because nginx is
        // given the paths of its two files.
        ASSERT_TRUE(certificate.Create({"www.example.test"}, error)) << error;
        test::NginxOptions options;
        options.certificateFile = certificate.CertificateFile();
        options.keyFile = certificate.KeyFile();
        // The access log is switched on so that a test can prove that no request reached the
        // server.
        options.accessLog = true;
        ASSERT_TRUE(site.Start("http_basic", "www.example.test",
                               test::UtcTime(2024, 3, 15, 10, 0, 0), {}, error, options))
            << error;
    }

    // Runs one crawl from the start page, changing only the verification setting. The result does
    // not tell whether pages were found: it is true as well when the certificate is refused and
    // the tree stays empty.
    bool Crawl(bool verify) {
        HttpCrawlRequest request{std::u16string(START), {}, {}};
        request.settings.verifyCertificates = verify;
        return CrawlHttpSite(request, harness.Environment());
    }

    // Splits the log at its CR LF pairs. Text without a final pair still yields its last line,
    // because min turns a failed search into the end of the text; text that ends with a pair would
    // yield one more, empty, line.
    std::vector<std::u16string> LogLines() const {
        std::vector<std::u16string> lines;
        const std::u16string& text = harness.log.Text();
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find(u"\r\n", start), text.size());
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    // Expects the same result whether the certificate was trusted or left unchecked. The page
    // gone.html is listed too: it is in the tree, but as unreached.
    void ExpectTheWholeSiteOverHttps() {
        std::vector<PageRow> pages = harness.Pages();
        // Sorting frees the comparison from the order in which pages were found, so the expected
        // rows must themselves stay in address order.
        std::sort(pages.begin(), pages.end(),
                  [](const PageRow& a, const PageRow& b) { return a.url < b.url; });
        const std::u16string origin = u"https://www.example.test";
        EXPECT_EQ(pages, (std::vector<PageRow>{
                             {origin + u"/about.html", PageState::REACHED},
                             {origin + u"/docs/faq.html", PageState::REACHED},
                             {origin + u"/docs/guide.html", PageState::REACHED},
                             {origin + u"/docs/release notes.html", PageState::REACHED},
                             {origin + u"/gone.html", PageState::UNREACHED},
                             {origin + u"/index.html", PageState::REACHED},
                             {origin + u"/private.html", PageState::REACHED},
                             {origin + u"/terms&conditions.html", PageState::REACHED},
                         }));
        EXPECT_EQ(harness.tree.siteScheme(), SiteScheme::HTTPS);
    }

    // Members are destroyed in reverse order, so the served site goes away before the certificate
    // object whose files it was given.
    test::TestCertificate certificate;
    test::ServedFixture site;
    CrawlHarness harness;
};

TEST_F(HttpsCrawlTest, TrustedCertificateCrawlsTheSiteOverHttps) {
    // This must be in place before the crawl starts, since the variable is what makes the
    // certificate's issuer known.
    const test::ScopedEnvironment trust("SSL_CERT_FILE", certificate.CertificateFile());
    EXPECT_TRUE(Crawl(true));
    ExpectTheWholeSiteOverHttps();
    const std::vector<std::u16string> lines = LogLines();
    // Fatal, because the lines below are picked out by index.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[3], u"OK Connecting to Internet HTTP URL https://www.example.test");
    EXPECT_EQ(lines[4], u"OK Getting HTTP Page www.example.test/index.html");
}

TEST_F(HttpsCrawlTest, UntrustedCertificateIsAFailureSayingWhyAndNothingIsCrawled) {
    EXPECT_TRUE(Crawl(true));
    EXPECT_TRUE(harness.Pages().empty());
    const std::vector<std::u16string> lines = LogLines();
    // The exact count matters: one failed connection, three failed fetches and two closing lines,
    // after three opening lines.
    ASSERT_EQ(lines.size(), 9u);
    const std::u16string connect =
        u"Failed Connecting to Internet HTTP URL https://www.example.test: No secure connection: ";
    EXPECT_TRUE(lines[3].starts_with(connect)) << WideToUtf8(lines[3]);
    EXPECT_NE(lines[3].find(u"certificate"), std::u16string::npos) << WideToUtf8(lines[3]);
    // Every fetch says the same, and none is tried without the check.
    const std::u16string reason = lines[3].substr(connect.size());
    const std::u16string again = u": No secure connection: " + reason;
    EXPECT_EQ(lines[4], u"Failed Getting HTTP Page www.example.test/index.html" + again);
    EXPECT_EQ(lines[5], u"Failed Getting HTTP Page www.example.test" + again);
    EXPECT_EQ(lines[6], u"Failed Getting HTTP Page www.example.test/index.html" + again);
    EXPECT_TRUE(lines[7].starts_with(u"Nothing found: ")) << WideToUtf8(lines[7]);
    EXPECT_TRUE(lines[8].starts_with(u"Summary: 0 pages found, ")) << WideToUtf8(lines[8]);
    // The handshake fails before any HTTP is sent, so the server has no request to log. An entry
    // here would mean that a page was asked for without the check.
    EXPECT_TRUE(site.Server().AccessLog().empty());
}

TEST_F(HttpsCrawlTest, SkippedVerificationCrawlsAndIsLogged) {
    EXPECT_TRUE(Crawl(false));
    ExpectTheWholeSiteOverHttps();
    // The second log line must state that the check was off, so that the log alone shows how the
    // pages were obtained.
    EXPECT_EQ(LogLines()[1],
              u"Crawl settings: 4 connections at once, no pause between requests, certificates NOT "
              u"verified (chosen for this crawl)");
}

}  // namespace
}  // namespace bw
