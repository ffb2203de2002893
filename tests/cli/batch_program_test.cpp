// The batch program as a real process: against the end-to-end tests' site image and their
// site on nginx it writes the desktop program's map and LOG.txt; every exit code; its progress
// on a pseudo-terminal and without one.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "batch_process.h"
#include "expected_files.h"
#include "gunzip.h"
#include "scenario_site_images.h"
#include "served_fixture.h"
#include "servers/refusing_port.h"
#include "servers/temp_dir.h"
#include "sitemap/xml_validation.h"

namespace bw {
namespace {

using test::BatchLaunch;
using test::BatchProcess;
using test::MatchesExpectedFile;
using test::ReadWholeFile;

class BatchProgram : public ::testing::Test {
  protected:
    // The program started in startFolder with arguments.
    BatchLaunch Launch(const std::vector<std::string>& arguments,
                       const char* program = BW_CLI_PROGRAM) const {
        BatchLaunch launch;
        launch.argv = {program};
        launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
        launch.directory = startFolder.Path();
        return launch;
    }
    std::vector<std::string> LocalArguments() const {
        return {"local", site.Root(), "--domain", "www.example.test", "-o", mapFolder.Path()};
    }
    void Run(const BatchLaunch& launch) {
        std::string why;
        ASSERT_TRUE(RunBatch(launch, process, why)) << why;
    }
    void ExpectFile(const std::string& scenario, const std::string& name,
                    const std::string& actual) {
        std::string why;
        EXPECT_TRUE(MatchesExpectedFile(scenario, name, actual, why)) << why;
    }
    std::string MapFile() const { return mapFolder.Path() + "/sitemap.xml"; }
    std::string LogFile() const { return ReadWholeFile(startFolder.Path() + "/LOG.txt"); }
    // The log as the desktop program's expected files show it: the temporary folders marked,
    // the crawl's time masked.
    std::string Masked(const std::string& log) const {
        return test::MaskCrawlTimes(test::MaskFolder(test::MaskFolder(log, site.Root(), "<site>"),
                                                     mapFolder.Path(), "<map>"));
    }

    test::SiteImage site;
    test::TempDir startFolder;
    test::TempDir mapFolder;
    BatchProcess process;
};

TEST_F(BatchProgram, LocalCrawlWritesTheDesktopProgramsMapAndLog) {
    test::BuildBasicSiteImage(site);
    std::vector<std::string> arguments = LocalArguments();
    arguments.push_back("--lastmod");
    Run(Launch(arguments));

    EXPECT_EQ(process.ExitCode(), 0) << process.Errors();
    ExpectFile("local_basic", "LOG.txt", Masked(LogFile()));
    ExpectFile("local_basic", "sitemap.xml", ReadWholeFile(MapFile()));
    EXPECT_TRUE(test::ValidatesAgainst(MapFile(), "sitemap.xsd"));
    EXPECT_TRUE(process.Errors().ends_with(
        "brindlewick-cli: 6 pages found, 4 in the map, 2 failed; wrote sitemap.xml\n"))
        << process.Errors();

    // Compressed, the same map.
    test::TempDir compressedFolder;
    Run(Launch({"local", site.Root(), "--domain", "www.example.test", "--lastmod", "--gzip", "-o",
                compressedFolder.Path()}));
    EXPECT_EQ(process.ExitCode(), 0) << process.Errors();
    const std::string compressed = compressedFolder.Path() + "/sitemap.xml.gz";
    ExpectFile("local_basic", "sitemap.xml", test::Gunzip(ReadWholeFile(compressed)));
    EXPECT_TRUE(test::ValidatesAgainst(compressed, "sitemap.xsd"));
    EXPECT_TRUE(process.Errors().ends_with("; wrote sitemap.xml.gz\n")) << process.Errors();
}

TEST_F(BatchProgram, LocalCrawlObeysWhatTheSiteTellsCrawlersAsTheDesktopProgramDoes) {
    test::CopyPageRulesSiteImage(site);
    std::vector<std::string> arguments = LocalArguments();
    arguments.insert(arguments.end(), {"--lastmod", "--json"});
    Run(Launch(arguments));

    EXPECT_EQ(process.ExitCode(), 0) << process.Errors();
    ExpectFile("local_page_rules", "LOG.txt", Masked(LogFile()));
    ExpectFile("local_page_rules", "sitemap.xml", ReadWholeFile(MapFile()));
    const nlohmann::json obeyed = nlohmann::json::parse(process.Output());
    EXPECT_GT(obeyed["pages_blocked"], 0);

    // --no-robots reads the pages robots.txt disallows.
    arguments.push_back("--no-robots");
    Run(Launch(arguments));
    EXPECT_EQ(process.ExitCode(), 0) << process.Errors();
    const nlohmann::json ignored = nlohmann::json::parse(process.Output());
    EXPECT_EQ(ignored["pages_blocked"], 0);
    EXPECT_GT(ignored["pages_reached"], obeyed["pages_reached"]);

    // --index-as-folder names the index files by their folders' addresses.
    arguments.push_back("--index-as-folder");
    Run(Launch(arguments));
    EXPECT_EQ(process.ExitCode(), 0) << process.Errors();
    const std::string map = ReadWholeFile(MapFile());
    EXPECT_NE(map.find("<loc>http://www.example.test/docs/</loc>"), std::string::npos) << map;
    EXPECT_EQ(map.find("/docs/index.html</loc>"), std::string::npos) << map;
}

TEST_F(BatchProgram, HttpCrawlWritesTheDesktopProgramsMapAndLog) {
    test::ServedFixture served;
    std::string error;
    ASSERT_TRUE(served.Start("http_basic", "www.example.test", test::UtcTime(2024, 3, 15, 10, 0, 0),
                             {{"about.html", test::UtcTime(2023, 12, 24, 23, 59, 59)}}, error))
        << error;
    BatchLaunch launch = Launch(
        {"http", "www.example.test/index.html", "--lastmod", "-o", mapFolder.Path(), "--json"},
        BW_HOSTED_CLI_PROGRAM);
    launch.environment.push_back("BW_TEST_HOST=www.example.test:" + std::to_string(served.Port()));
    Run(launch);

    EXPECT_EQ(process.ExitCode(), 0) << process.Errors();
    ExpectFile("http_basic", "LOG.txt", Masked(LogFile()));
    ExpectFile("http_basic", "sitemap.xml", ReadWholeFile(MapFile()));
    EXPECT_TRUE(test::ValidatesAgainst(MapFile(), "sitemap.xsd"));
    const nlohmann::json summary = nlohmann::json::parse(process.Output());
    EXPECT_EQ(summary["outcome"], "written");
    EXPECT_EQ(summary["map_folder"], mapFolder.Path());
    EXPECT_EQ(summary["log_file"], startFolder.Path() + "/LOG.txt");
    EXPECT_EQ(summary["files_written"], nlohmann::json::array({"sitemap.xml"}));
}

TEST_F(BatchProgram, ExitCodesTellHowTheRunEnded) {
    test::BuildBasicSiteImage(site);
    test::RefusingPort refusing;
    ASSERT_NE(refusing.Port(), 0);
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string outcome;  // of the JSON summary; empty: none is written
        std::string says;     // on standard error
    };
    const Case cases[] = {
        {{"local", site.Root(), "--domain", "a.io"}, 1, "ended-early", "the crawl ended early"},
        {{"http", "127.0.0.1:" + std::to_string(refusing.Port())},
         1,
         "nothing-crawled",
         "the crawl reached no page"},
        {{"http", "a.example", "--bogus"}, 2, "", "--bogus"},
        {{"local", site.Root(), "--domain", "www.example.test", "--log", "/nonexistent/LOG.txt"},
         2,
         "",
         "cannot create the log file /nonexistent/LOG.txt"},
        {{"local", site.Root(), "--domain", "www.example.test", "-o", "/proc"},
         3,
         "map-failed",
         "the map could not be written into /proc"},
        {LocalArguments(), 0, "written", "wrote sitemap.xml"},
    };
    for (const Case& run : cases) {
        std::vector<std::string> arguments = run.arguments;
        arguments.push_back("--json");
        Run(Launch(arguments));
        EXPECT_EQ(process.ExitCode(), run.exitCode) << run.says << "\n" << process.Errors();
        EXPECT_NE(process.Errors().find(run.says), std::string::npos) << process.Errors();
        if (run.outcome.empty()) {
            EXPECT_EQ(process.Output(), "");
            continue;
        }
        const nlohmann::json summary = nlohmann::json::parse(process.Output());
        EXPECT_EQ(summary["exit_code"], run.exitCode);
        EXPECT_EQ(summary["outcome"], run.outcome);
        EXPECT_EQ(std::filesystem::exists(MapFile()), run.exitCode == 0) << run.says;
    }
}

TEST_F(BatchProgram, ProgressOnATerminalIsOneLineClearedBeforeTheSummary) {
    test::BuildBasicSiteImage(site);
    BatchLaunch launch = Launch(LocalArguments());
    launch.errorOnTerminal = true;
    Run(launch);

    EXPECT_EQ(process.ExitCode(), 0);
    const std::string& shown = process.Errors();
    EXPECT_TRUE(shown.starts_with("\r")) << shown;
    EXPECT_NE(shown.find(" of 5 pages, "), std::string::npos) << shown;
    // The terminal turns each line end into CR LF.
    EXPECT_TRUE(
        shown.ends_with("\x1b[K\r\x1b[Kbrindlewick-cli: 6 pages found, 4 in the map, 2 "
                        "failed; wrote sitemap.xml\r\n"))
        << shown;
}

TEST_F(BatchProgram, ProgressWithoutATerminalIsPlainLines) {
    test::BuildBasicSiteImage(site);
    Run(Launch(LocalArguments()));

    EXPECT_EQ(process.ExitCode(), 0);
    const std::string& shown = process.Errors();
    EXPECT_EQ(shown.find_first_of("\r\x1b"), std::string::npos) << shown;
    EXPECT_TRUE(shown.starts_with("1 of 5 pages, ")) << shown;
    EXPECT_EQ(test::CountOccurrences(shown, "\n"), 2u) << shown;

    std::vector<std::string> quiet = LocalArguments();
    quiet.push_back("--quiet");
    Run(Launch(quiet));
    EXPECT_EQ(process.ExitCode(), 0);
    EXPECT_EQ(process.Errors(), "");
}

}  // namespace
}  // namespace bw
