// The batch program on a project, as a real process: it crawls the project's source with the
// project's settings, keeps the choices made in it, writes the map and, with --save, stores
// the crawl back into the project, so that a schedule keeps the map that the desktop program
// curates. A project it cannot crawl is refused before anything is crawled.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "batch_process.h"
#include "content/utf8_text.h"
#include "expected_files.h"
#include "local_crawl_harness.h"
#include "platform/files/scratch_folder.h"
#include "project/project_file.h"
#include "scenario_site_images.h"
#include "servers/served_fixture.h"
#include "servers/temp_dir.h"
#include "servers/test_certificate.h"

namespace bw {
namespace {

using test::BatchLaunch;
using test::BatchProcess;
using test::ReadWholeFile;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr char16_t DOMAIN[] = u"www.example.test";

// The entry of one address in a map, up to its closing tag.
std::string EntryOf(const std::string& map, const std::string& address) {
    const std::size_t start = map.find("<loc>http://www.example.test/" + address + "</loc>");
    if (start == std::string::npos) return {};
    return map.substr(start, map.find("</url>", start) - start);
}

class BatchProject : public ::testing::Test {
  protected:
    // The site crawled once and curated as the desktop program's user would, then saved.
    void SaveCuratedProject(SourceKind kind = SourceKind::LOCAL) {
        test::BuildBasicSiteImage(site);
        test::LocalCrawlHarness first;
        ASSERT_TRUE(first.Crawl(DOMAIN, site.RootText()));
        SiteTree& tree = first.tree;
        ASSERT_TRUE(tree.ApplyToBranch(first.Find("about.html"), EditKind::CHECK, 2));
        ASSERT_TRUE(tree.ApplyToBranch(first.Find("index.html"), EditKind::PRIORITY, 90));
        ASSERT_TRUE(tree.ApplyToBranch(first.Find("docs"), EditKind::CHANGE_FREQUENCY,
                                       static_cast<std::uint8_t>(ChangeFrequency::MONTHLY)));
        const ProjectSettings settings{{.kind = kind,
                                        .folder = site.RootText(),
                                        .domain = DOMAIN,
                                        .server = u"ftp.example.test"},
                                       true};
        std::u16string problem;
        ASSERT_TRUE(SaveProject(Utf8ToWide(ProjectFile()), settings, tree, problem))
            << WideToUtf8(problem);
    }
    std::string ProjectFile() const { return startFolder.Path() + "/site.bwproj"; }
    void Run(const std::vector<std::string>& arguments) {
        BatchLaunch launch;
        launch.argv = {BW_CLI_PROGRAM};
        launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
        launch.directory = startFolder.Path();
        std::string why;
        ASSERT_TRUE(RunBatch(launch, process, why)) << why;
    }
    std::string Map() const { return ReadWholeFile(mapFolder.Path() + "/sitemap.xml"); }

    test::SiteImage site;
    test::TempDir startFolder;
    test::TempDir mapFolder;
    BatchProcess process;
};

TEST_F(BatchProject, ACrawlOfTheProjectKeepsItsChoicesAndIsSavedBack) {
    SaveCuratedProject();
    // A month later: a page added (and linked), one removed.
    site.Write("news.html", "<html><body><a href=\"index.html\">Home</a></body></html>");
    site.Write("index.html",
               ReadWholeFile(site.PathOf("index.html")) + "<a href=\"news.html\">News</a>");
    std::filesystem::remove(site.PathOf("docs/empty.html"));

    Run({"--project", "site.bwproj", "--save", "-o", mapFolder.Path(), "--json"});
    ASSERT_EQ(process.ExitCode(), 0) << process.Errors();
    const nlohmann::json summary = nlohmann::json::parse(process.Output());
    EXPECT_EQ(summary["outcome"], "written");
    EXPECT_EQ(summary["project_new"], 1);
    EXPECT_EQ(summary["project_gone"], 1);
    EXPECT_EQ(summary["project_saved"], true);
    const std::string kept = std::to_string(summary["project_kept"].get<int>());
    EXPECT_THAT(process.Errors(),
                HasSubstr("; project: 1 new, " + kept + " kept, 1 gone, saved\n"));
    EXPECT_THAT(ReadWholeFile(startFolder.Path() + "/LOG.txt"),
                HasSubstr("Pages against the project: 1 new, " + kept + " kept, 1 gone"));

    // The map: the user's choices, the project's setting for dates, the new page's defaults.
    const std::string map = Map();
    EXPECT_THAT(map, Not(HasSubstr("about.html")));
    EXPECT_THAT(EntryOf(map, "index.html"), HasSubstr("<priority>0.90</priority>"));
    EXPECT_THAT(EntryOf(map, "index.html"), HasSubstr("<lastmod>"));
    EXPECT_THAT(EntryOf(map, "docs/guide.html"), HasSubstr("<changefreq>monthly</changefreq>"));
    EXPECT_THAT(EntryOf(map, "news.html"), HasSubstr("<priority>0.50</priority>"));
    EXPECT_THAT(map, Not(HasSubstr("empty.html")));

    // The project now holds the new crawl, the choices still the user's.
    SiteTree saved;
    ProjectSettings settings;
    std::u16string problem;
    ASSERT_TRUE(OpenProject(Utf8ToWide(ProjectFile()), settings, saved, problem));
    const auto page = [&saved](std::u16string_view folder, std::u16string_view name) {
        std::uint32_t x = saved.root();
        if (!folder.empty()) x = saved.ChildNamed(x, ItemKind::BRANCH, folder);
        return saved.ChildNamed(x, ItemKind::PAGE, name);
    };
    EXPECT_EQ(saved.page(page({}, u"news.html")).isNew, 1);
    EXPECT_EQ(saved.page(page(u"docs", u"empty.html")).state(), PageState::GONE);
    EXPECT_EQ(saved.page(page({}, u"about.html")).userChoices, CHOSE_IN_MAP);
    EXPECT_EQ(saved.item(page({}, u"about.html")).inMap, 0);

    // Run again: nothing new, the gone page still listed, the choices still kept.
    Run({"--project", ProjectFile(), "-o", mapFolder.Path(), "--json"});
    ASSERT_EQ(process.ExitCode(), 0) << process.Errors();
    const nlohmann::json again = nlohmann::json::parse(process.Output());
    EXPECT_EQ(again["project_new"], 0);
    EXPECT_EQ(again["project_gone"], 1);
    EXPECT_EQ(again["project_saved"], false);
    EXPECT_EQ(Map(), map);
}

TEST_F(BatchProject, WithoutSaveTheProjectStaysAsItWas) {
    SaveCuratedProject();
    const std::string before = ReadWholeFile(ProjectFile());
    site.Write("news.html", "<p>news</p>");
    Run({"--project", "site.bwproj", "-o", mapFolder.Path()});
    EXPECT_EQ(process.ExitCode(), 0) << process.Errors();
    EXPECT_THAT(process.Errors(), HasSubstr("; project: 1 new, "));
    EXPECT_THAT(process.Errors(), HasSubstr(" gone, not saved\n"));
    EXPECT_EQ(ReadWholeFile(ProjectFile()), before);
}

TEST_F(BatchProject, TheProjectsPageRulesDecideWhatIsRead) {
    struct Case {
        const char* name;
        bool obeyRobotsTxt;
        std::vector<ExclusionRule> exclusionRules;
        bool mapped;  // the page robots.txt disallows is in the map
    };
    const Case cases[] = {{"obeyed", true, {}, false},
                          {"read all the same", false, {}, true},
                          {"left out by the project's own rule",
                           false,
                           {{u"/docs/ref/*", ExclusionRule::Syntax::PATH_PATTERN,
                             ExclusionRule::Action::LEAVE_OUT_OF_MAP}},
                           false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveCuratedProject();
        site.Write("robots.txt", "User-agent: *\nDisallow: /docs/ref/\n");
        SiteTree tree;
        ProjectSettings settings;
        std::u16string problem;
        ASSERT_TRUE(OpenProject(Utf8ToWide(ProjectFile()), settings, tree, problem));
        settings.pageRules.obeyRobotsTxt = c.obeyRobotsTxt;
        settings.pageRules.exclusionRules = c.exclusionRules;
        ASSERT_TRUE(SaveProject(Utf8ToWide(ProjectFile()), settings, tree, problem));

        Run({"--project", "site.bwproj", "-o", mapFolder.Path()});
        ASSERT_EQ(process.ExitCode(), 0) << process.Errors();
        EXPECT_EQ(Map().find("docs/ref/API.HTM") != std::string::npos, c.mapped) << Map();
    }
}

TEST_F(BatchProject, AnHttpsProjectIsCrawledWithItsOptionsAndKeepsItsRedirect) {
    test::TestCertificate certificate;
    std::string error;
    ASSERT_TRUE(certificate.Create({"www.example.test"}, error)) << error;
    test::NginxOptions secure;
    secure.certificateFile = certificate.CertificateFile();
    secure.keyFile = certificate.KeyFile();
    secure.extraServerConfig = "location = /private.html { return 301 /about.html; }";
    test::ServedFixture served;
    ASSERT_TRUE(served.Start("http_basic", "www.example.test", test::UtcTime(2024, 3, 15, 10, 0, 0),
                             {}, error, secure))
        << error;
    // The project as the desktop program left it: the about page's priority chosen.
    SiteTree tree;
    ASSERT_TRUE(tree.CreateSite(DOMAIN, false, SiteScheme::HTTPS));
    const FilingResult about =
        tree.AddAddress(u"www.example.test/about.html", AddressOrigin::FROM_SERVER);
    ASSERT_TRUE(tree.ApplyToBranch(about.page, EditKind::PRIORITY, 80));
    const ProjectSettings settings{
        .source = {.address = u"https://www.example.test/index.html"},
        .http = {.connections = 2, .pauseMs = 5, .verifyCertificates = true}};
    std::u16string problem;
    ASSERT_TRUE(SaveProject(Utf8ToWide(ProjectFile()), settings, tree, problem));

    BatchLaunch launch;
    launch.argv = {BW_HOSTED_CLI_PROGRAM, "--project", "site.bwproj", "--save", "-o",
                   mapFolder.Path()};
    launch.directory = startFolder.Path();
    launch.environment = {"BW_TEST_HOST=www.example.test:" + std::to_string(served.Port()),
                          "SSL_CERT_FILE=" + certificate.CertificateFile()};
    ASSERT_TRUE(RunBatch(launch, process, error)) << error;
    ASSERT_EQ(process.ExitCode(), 0) << process.Errors();
    EXPECT_THAT(ReadWholeFile(startFolder.Path() + "/LOG.txt"),
                HasSubstr("Crawl settings: 2 connections at once, a pause of 5 ms between "
                          "requests, certificates verified"));
    const std::string map = Map();
    EXPECT_THAT(map, HasSubstr("<loc>https://www.example.test/about.html</loc>"));
    EXPECT_THAT(map, HasSubstr("<priority>0.80</priority>"));
    EXPECT_THAT(map, Not(HasSubstr("<loc>http://")));
    EXPECT_THAT(map, Not(HasSubstr("private.html")));

    SiteTree saved;
    ProjectSettings savedSettings;
    ASSERT_TRUE(OpenProject(Utf8ToWide(ProjectFile()), savedSettings, saved, problem));
    EXPECT_EQ(savedSettings, settings);
    EXPECT_EQ(saved.siteScheme(), SiteScheme::HTTPS);
    EXPECT_EQ(saved.RedirectTarget(saved.ChildNamed(saved.root(), ItemKind::PAGE, u"private.html")),
              u"/about.html");
}

TEST_F(BatchProject, AProjectThatCannotBeCrawledIsRefusedBeforeTheCrawl) {
    struct Case {
        const char* name;
        std::string content;  // of site.bwproj; empty: an FTP project
        std::string says;
        std::string outcome;
    };
    const std::vector<Case> cases = {
        {"not a project", "<html></html>",
         "Cannot open the project site.bwproj: it is not a Brindlewick project", "project-refused"},
        {"an FTP project without a password", "",
         "no FTP password: give --password-file FILE or set BRINDLEWICK_FTP_PASSWORD",
         "no-password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.content.empty()) {
            SaveCuratedProject(SourceKind::FTP);
        } else {
            test::WriteFileBytes(ProjectFile(), c.content);
        }
        const std::string before = ReadWholeFile(ProjectFile());
        Run({"--project", "site.bwproj", "--save", "-o", mapFolder.Path(), "--json"});
        EXPECT_EQ(process.ExitCode(), 2);
        EXPECT_THAT(process.Errors(), HasSubstr(c.says));
        EXPECT_EQ(nlohmann::json::parse(process.Output())["outcome"], c.outcome);
        EXPECT_FALSE(std::filesystem::exists(mapFolder.Path() + "/sitemap.xml"));
        EXPECT_EQ(ReadWholeFile(ProjectFile()), before);
    }
}

}  // namespace
}  // namespace bw
