// Fetching ahead: the pages after the one in hand, in the crawl's order, as many at once as
// there are connections, and nothing more once the bodies held reach their cap.
#include "httpcrawl/pages_ahead.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/exclusion_rules.h"
#include "httpcrawl/pool_directory_probe.h"
#include "httpcrawl/site_requests.h"
#include "platform/net/host_override.h"
#include "reporting/processing_log.h"
#include "servers/fault_http_server.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

using test::FaultHttpServer;
using test::ReplyScript;

constexpr int PAGES = 7;

std::string Path(int page) { return "/p" + std::to_string(page) + ".html"; }

class PagesAheadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(error)) << error;
        host.emplace("www.example.test", server.Port());
        ASSERT_TRUE(pool.Open(error)) << error;
        ASSERT_TRUE(tree.CreateSite(u"www.example.test", false));
        const std::string body(1000, 'x');
        for (int page = 1; page <= PAGES; ++page) {
            ASSERT_TRUE(server.SetReply(
                Path(page),
                ReplyScript().Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + body)));
            const std::string path = Path(page);
            ASSERT_TRUE(
                tree.AddAddress(u"www.example.test" + std::u16string(path.begin(), path.end()),
                                AddressOrigin::FROM_LINK)
                    .filed());
        }
    }

    std::string Url(int page) const { return "http://www.example.test" + Path(page); }

    FaultHttpServer server;
    std::optional<ScopedHostOverride> host;
    FetchSettings settings = [] {
        FetchSettings chosen;
        chosen.connections = 3;
        return chosen;
    }();
    FetchPool pool{settings};
    SiteRequests requests{pool};
    SiteAddress site{SiteScheme::HTTP, u"www.example.test"};
    PoolDirectoryProbe probe{requests, site};
    ProcessingLog log;
    ExclusionRules exclusions;
    SiteTree tree;
};

TEST_F(PagesAheadTest, AsksForThePagesThatComeNextAndStopsAtTheCapOfHeldBodies) {
    PagesAhead ahead(tree, requests, probe, site, exclusions, log, 3, 2500);
    std::uint32_t first = 0;
    ASSERT_TRUE(tree.NextUnvisitedPage(first));
    EXPECT_EQ(tree.item(first).name, u"p1.html");

    // The three pages after the one in hand, which is asked for in its turn.
    ahead.From(first);
    EXPECT_FALSE(requests.Asked(Url(1)));
    for (int page = 2; page <= 4; ++page) EXPECT_TRUE(requests.Asked(Url(page))) << page;
    EXPECT_FALSE(requests.Asked(Url(5)));

    // Their bodies, 3,000 bytes, pass the cap of 2,500: nothing more is asked, and the log
    // says so once.
    for (int page = 2; page <= 4; ++page) {
        EXPECT_EQ(requests.Answer(Url(page)).bodyLength, 1000u) << page;
    }
    ahead.From(first);
    ahead.From(first);
    EXPECT_FALSE(requests.Asked(Url(5)));
    EXPECT_EQ(log.Text(),
              u"Pages fetched ahead hold 2500 bytes: no more are fetched ahead until the crawl has "
              u"read them");

    // Once the pages are read, fetching ahead goes on.
    for (int page = 2; page <= 4; ++page) requests.Release(Url(page));
    ahead.From(first);
    EXPECT_TRUE(requests.Asked(Url(5)));
}

TEST_F(PagesAheadTest, NeverAsksForAPageTheUserKeepsFromTheCrawl) {
    using Action = ExclusionRule::Action;
    ASSERT_TRUE(exclusions.Add({.pattern = u"/p3.*"}).empty());
    ASSERT_TRUE(
        exclusions
            .Add({.pattern = u"p4\\.html$", .syntax = ExclusionRule::Syntax::REGULAR_EXPRESSION})
            .empty());
    // Read, only left out of the map: fetched as any other page.
    ASSERT_TRUE(
        exclusions.Add({.pattern = u"/p2.html", .action = Action::LEAVE_OUT_OF_MAP}).empty());
    PagesAhead ahead(tree, requests, probe, site, exclusions, log, 3);
    std::uint32_t first = 0;
    ASSERT_TRUE(tree.NextUnvisitedPage(first));
    ahead.From(first);
    EXPECT_TRUE(requests.Asked(Url(2)));
    EXPECT_FALSE(requests.Asked(Url(3)));
    EXPECT_FALSE(requests.Asked(Url(4)));
    EXPECT_TRUE(requests.Asked(Url(5)));
    EXPECT_TRUE(requests.Asked(Url(6)));
}

}  // namespace
}  // namespace bw
