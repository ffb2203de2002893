// A project of a site crawled over https from loopback nginx, with a page that redirects:
// saved and opened again, and copied as the desktop program copies a project's tree, it
// holds the same tree, the redirect with its target and the https scheme, and writes the map
// written before it was saved, byte for byte.

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "httpcrawl/crawl_harness.h"
#include "httpcrawl/http_crawl.h"
#include "platform/files/scratch_folder.h"
#include "project/project_file.h"
#include "project_files.h"
#include "servers/scoped_environment.h"
#include "servers/served_fixture.h"
#include "servers/test_certificate.h"
#include "sitetree/tree_rebuild.h"
#include "tree_records.h"

namespace bw {
namespace {

using test::Narrow;
using test::Wide;
using ::testing::HasSubstr;
using ::testing::Not;

std::string Folder(const test::ScratchFolder& scratch, const std::string& name) {
    const std::string folder = scratch.File(name);
    EXPECT_EQ(::mkdir(folder.c_str(), 0755), 0);
    return folder;
}

TEST(HttpsProjectTest, AReopenedHttpsProjectWritesTheSameMapWithItsRedirect) {
    test::TestCertificate certificate;
    std::string error;
    ASSERT_TRUE(certificate.Create({"www.example.test"}, error)) << error;
    test::NginxOptions options;
    options.certificateFile = certificate.CertificateFile();
    options.keyFile = certificate.KeyFile();
    options.extraServerConfig = "location = /private.html { return 301 /about.html; }";
    test::ServedFixture site;
    ASSERT_TRUE(site.Start("http_basic", "www.example.test", test::UtcTime(2024, 3, 15, 10, 0, 0),
                           {}, error, options))
        << error;
    const test::ScopedEnvironment trust("SSL_CERT_FILE", certificate.CertificateFile());
    const ProjectSettings settings{
        .source = {.address = u"https://www.example.test/index.html"},
        .addLastModification = true,
        .http = {.connections = 2, .pauseMs = 0, .verifyCertificates = true}};
    test::CrawlHarness harness;
    ASSERT_TRUE(CrawlHttpSite({settings.source.address, settings.http, settings.pageRules},
                              harness.Environment()));
    SiteTree& crawled = harness.tree;
    ASSERT_EQ(crawled.siteScheme(), SiteScheme::HTTPS);
    const std::uint32_t moved = harness.PageAt(u"https://www.example.test/private.html");
    ASSERT_NE(moved, 0u);
    ASSERT_EQ(crawled.page(moved).state(), PageState::REDIRECTED);
    ASSERT_EQ(crawled.RedirectTarget(moved), u"/about.html");
    // The user's choices.
    ASSERT_TRUE(crawled.ApplyToBranch(harness.PageAt(u"https://www.example.test/about.html"),
                                      EditKind::PRIORITY, 80));
    ASSERT_TRUE(crawled.ApplyToBranch(crawled.root(), EditKind::CHANGE_FREQUENCY,
                                      static_cast<std::uint8_t>(ChangeFrequency::DAILY)));

    test::ScratchFolder scratch;
    const std::u16string path = Wide(scratch.File("site.bwproj"));
    std::u16string problem;
    ASSERT_TRUE(SaveProject(path, settings, crawled, problem)) << Narrow(problem);
    // Taken before the map writer uses the visited marks for its walk.
    const test::TreeRecords saved = test::RecordsOf(crawled);
    const std::string map = test::WrittenMap(crawled, settings, Folder(scratch, "before"));
    EXPECT_THAT(map, HasSubstr("<loc>https://www.example.test/about.html</loc>"));
    EXPECT_THAT(map, Not(HasSubstr("private.html")));
    EXPECT_THAT(map, Not(HasSubstr("http://www.example.test")));

    SiteTree opened;
    ProjectSettings openedSettings;
    ASSERT_TRUE(OpenProject(path, openedSettings, opened, problem)) << Narrow(problem);
    EXPECT_EQ(openedSettings, settings);
    EXPECT_EQ(test::RecordsOf(opened), saved);
    EXPECT_EQ(
        opened.RedirectTarget(opened.ChildNamed(opened.root(), ItemKind::PAGE, u"private.html")),
        u"/about.html");
    EXPECT_EQ(test::WrittenMap(opened, openedSettings, Folder(scratch, "after")), map);
    SiteTree shown;
    ASSERT_TRUE(CopyTree(opened, shown));
    EXPECT_EQ(test::WrittenMap(shown, openedSettings, Folder(scratch, "shown")), map);
}

}  // namespace
}  // namespace bw
