// Stopping the batch program: SIGTERM or SIGINT while a page drips in ends the run within a
// second with exit code 4, the "Stopped" entry and what was found kept (its map only with
// --write-partial); --max-pages ends the crawl once that many pages are read and writes their
// map.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "batch_process.h"
#include "expected_files.h"
#include "platform/services/sleep.h"
#include "scenario_site_images.h"
#include "servers/fault_http_server.h"
#include "servers/temp_dir.h"
#include "site_image.h"
#include "sitemap/xml_validation.h"

namespace bw {
namespace {

using test::BatchLaunch;
using test::BatchProcess;
using test::ReadWholeFile;
using test::ReplyScript;

constexpr char STOPPED_ENTRY[] = "Stopped by the user: the pages found so far are kept";

std::string Page(std::string_view body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           std::string(body);
}

BatchLaunch Launch(const std::vector<std::string>& arguments, const std::string& directory) {
    BatchLaunch launch;
    launch.argv = {BW_CLI_PROGRAM};
    launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
    launch.directory = directory;
    return launch;
}

// How many requests for path the server has received.
std::size_t RequestsFor(const test::FaultHttpServer& server, const std::string& path) {
    std::size_t count = 0;
    for (const std::string& request : server.Requests()) {
        if (request.starts_with("GET " + path + " ")) ++count;
    }
    return count;
}

TEST(BatchStop, ASignalWhileAPageDripsInStopsWithinASecondKeepingWhatWasFound) {
    test::FaultHttpServer server;
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    // b.html is linked from a.html only, so it is asked for after a.html was read, however
    // many pages the crawl fetches ahead.
    ASSERT_TRUE(server.SetReply("/", ReplyScript().Send(Page("<a href=\"a.html\">a</a>"))));
    ASSERT_TRUE(server.SetReply("/a.html", ReplyScript().Send(Page("<a href=\"b.html\">b</a>"))));
    // b.html comes one byte every 50 ms: half a minute for the whole page.
    ASSERT_TRUE(
        server.SetReply("/b.html", ReplyScript()
                                       .Send("HTTP/1.1 200 OK\r\nContent-Length: 600\r\n\r\n")
                                       .Drip(std::string(600, 'b'), 50)));

    struct Case {
        int signal;
        bool writePartial;
    };
    for (const Case run : {Case{SIGTERM, false}, Case{SIGINT, true}}) {
        SCOPED_TRACE(run.signal);
        test::TempDir startFolder;
        test::TempDir mapFolder;
        std::vector<std::string> arguments = {"http", server.HostAndPort(), "-o", mapFolder.Path(),
                                              "--json"};
        if (run.writePartial) arguments.push_back("--write-partial");
        const std::size_t dripsBefore = RequestsFor(server, "/b.html");
        BatchProcess process;
        ASSERT_TRUE(process.Start(Launch(arguments, startFolder.Path()), error)) << error;
        // The crawl has read a.html once the server has the request for b.html; it then waits
        // on the drip.
        for (int turn = 0; turn < 2000 && RequestsFor(server, "/b.html") == dripsBefore; ++turn) {
            SleepMilliseconds(10);
        }
        ASSERT_GT(RequestsFor(server, "/b.html"), dripsBefore);

        const auto signalled = std::chrono::steady_clock::now();
        ASSERT_EQ(kill(process.Pid(), run.signal), 0);
        ASSERT_TRUE(process.Finish());
        // The stop takes well under a second; the bound leaves room for a loaded machine and
        // still fails a stop that waits for the drip (half a minute) or the speed floor.
        EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(5));

        EXPECT_EQ(process.ExitCode(), 4) << process.Errors();
        EXPECT_NE(ReadWholeFile(startFolder.Path() + "/LOG.txt").find(STOPPED_ENTRY),
                  std::string::npos);
        const nlohmann::json summary = nlohmann::json::parse(process.Output());
        EXPECT_EQ(summary["outcome"], "stopped");
        EXPECT_EQ(summary["pages_found"], 2);
        EXPECT_EQ(summary["pages_reached"], 1);  // a.html; b.html stays unread, not failed
        EXPECT_EQ(summary["pages_failed"], 0);
        const std::string map = mapFolder.Path() + "/sitemap.xml";
        EXPECT_EQ(std::filesystem::exists(map), run.writePartial);
        if (run.writePartial) {
            EXPECT_TRUE(test::ValidatesAgainst(map, "sitemap.xsd"));
            const std::string text = ReadWholeFile(map);
            EXPECT_NE(text.find("/a.html</loc>"), std::string::npos);
            EXPECT_EQ(text.find("/b.html</loc>"), std::string::npos);
        }
    }
}

TEST(BatchStop, PageLimitEndsTheCrawlAndWritesTheMapOfThePagesRead) {
    test::SiteImage site;
    test::BuildBasicSiteImage(site);
    test::TempDir startFolder;
    test::TempDir mapFolder;
    BatchProcess process;
    std::string why;
    // The pages are read deepest first: docs/ref/API.HTM, then the empty docs/empty.html.
    ASSERT_TRUE(test::RunBatch(Launch({"local", site.Root(), "--domain", "www.example.test", "-o",
                                       mapFolder.Path(), "--max-pages", "2", "--json"},
                                      startFolder.Path()),
                               process, why))
        << why;

    EXPECT_EQ(process.ExitCode(), 0) << process.Errors();
    const nlohmann::json summary = nlohmann::json::parse(process.Output());
    EXPECT_EQ(summary["outcome"], "written");
    EXPECT_EQ(summary["page_limit_reached"], true);
    EXPECT_EQ(summary["pages_reached"], 1);
    EXPECT_EQ(summary["pages_failed"], 1);
    EXPECT_EQ(summary["pages_in_map"], 1);
    EXPECT_NE(ReadWholeFile(startFolder.Path() + "/LOG.txt").find(STOPPED_ENTRY),
              std::string::npos);
    const std::string map = ReadWholeFile(mapFolder.Path() + "/sitemap.xml");
    EXPECT_EQ(test::CountOccurrences(map, "<url>"), 2u) << map;  // the site and API.HTM
    EXPECT_NE(map.find("/docs/ref/API.HTM</loc>"), std::string::npos);
}

}  // namespace
}  // namespace bw
