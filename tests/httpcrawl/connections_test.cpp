// A crawl's outcome does not depend on how many fetches run at once: the fixture site and a
// generated site of interlinked folders, crawled with one connection and with eight, give the
// same tree, log (but for the settings line and reply dates), progress figures and map.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crawl_harness.h"
#include "httpcrawl/http_crawl.h"
#include "platform/files/scratch_folder.h"
#include "platform/net/host_override.h"
#include "servers/nginx_server.h"
#include "servers/served_fixture.h"
#include "servers/temp_dir.h"
#include "sitemap/site_map_writer.h"

namespace bw {
namespace {

using test::CrawlHarness;

// A site of `pages` pages in nine folders, each page linking to the next, to a few others
// by a fixed sequence (relative and absolute), to its folder and another, to another site
// and, once, with nofollow; some pages are missing.
bool WriteLinkedSite(const test::TempDir& root, int pages) {
    unsigned state = 7;
    const auto next = [&state](int bound) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<unsigned>(bound));
    };
    const auto path = [](int page) {
        return "/f" + std::to_string(page % 9) + "/p" + std::to_string(page) + ".html";
    };
    std::string index = "<html><body>";
    for (int page = 0; page < 5; ++page) index += "<a href=\"" + path(page) + "\">x</a>";
    if (!root.WriteFile("index.html", index + "</body></html>")) return false;
    for (int page = 0; page < pages; ++page) {
        if (page % 17 == 16) continue;  // linked, but not there
        std::string html = "<html><body><a href=\"" + path((page + 1) % pages) + "\">next</a>";
        for (int link = 0; link < 6; ++link) {
            const int target = next(pages);
            html += "<a href=\"" + (link % 2 ? path(target) : ".." + path(target)) + "\">p</a>";
        }
        html += "<a href=\"/f" + std::to_string(next(9)) + "/\">folder</a>";
        html += "<a href=\"../f" + std::to_string(page % 9) + "\">here</a>";
        html += "<a href=\"http://elsewhere.test/\">away</a>";
        html += "<a rel=\"nofollow\" href=\"" + path(next(pages)) + "\">n</a></body></html>";
        if (!root.WriteFile(path(page).substr(1), html)) return false;
    }
    return true;
}

// What a crawl leaves behind that the user can see.
struct Outcome {
    std::vector<std::u16string> logLines;
    std::vector<std::string> items;
    std::vector<std::u16string> cells;
    std::string map;
};

Outcome CrawlWith(std::uint32_t connections, std::u16string_view address) {
    CrawlHarness harness;
    HttpCrawlRequest request{std::u16string(address), {}, {}};
    request.settings.connections = connections;
    EXPECT_TRUE(CrawlHttpSite(request, harness.Environment()));
    Outcome outcome;
    const std::u16string& log = harness.log.Text();
    for (std::size_t start = 0; start <= log.size();) {
        const std::size_t end = std::min(log.find(u"\r\n", start), log.size());
        // The line that names the settings is the one that differs, and the times servers
        // write into their replies.
        const std::u16string line = log.substr(start, end - start);
        if (line.starts_with(u"Date: ")) {
            outcome.logLines.emplace_back(u"Date: *");
        } else if (!line.starts_with(u"Crawl settings: ")) {
            outcome.logLines.push_back(line);
        }
        start = end + 2;
    }
    const SiteTree& tree = harness.tree;
    for (std::uint32_t i = 1; i <= tree.count(); ++i) {
        const TreeItem& item = tree.item(i);
        const PageInfo& page = tree.page(i);
        outcome.items.push_back(
            WideToUtf8(item.name) + " parent " + std::to_string(item.parent) + " state " +
            std::to_string(static_cast<int>(page.state())) + " map " + std::to_string(item.inMap) +
            " links " + std::to_string(page.innerLinks) + "/" +
            std::to_string(page.innerNofollowLinks) + "/" + std::to_string(page.outerLinks) + "/" +
            std::to_string(page.outerNofollowLinks) + " date " + std::to_string(page.hasDate));
    }
    for (int cell = 0; cell < PROGRESS_CELL_COUNT; ++cell) {
        const auto which = static_cast<ProgressCell>(cell);
        if (which == ProgressCell::ELAPSED_TIME || which == ProgressCell::ESTIMATED_TIME) continue;
        outcome.cells.emplace_back(harness.progressView.Cell(which));
    }
    test::ScratchFolder folder;
    SiteMapContext context(harness.tree, harness.log);
    context.chooseFolder = [&folder](std::u16string& chosen, std::u16string_view) {
        chosen.assign(folder.Path().begin(), folder.Path().end());
        return true;
    };
    EXPECT_TRUE(GenerateSiteMap(context));
    outcome.map = test::ReadFileBytes(folder.File("sitemap.xml"));
    return outcome;
}

void ExpectTheSameWithOneAndEightConnections(std::u16string_view address) {
    const Outcome one = CrawlWith(1, address);
    const Outcome eight = CrawlWith(8, address);
    EXPECT_GT(one.items.size(), 5u);
    EXPECT_EQ(one.logLines, eight.logLines);
    EXPECT_EQ(one.items, eight.items);
    EXPECT_EQ(one.cells, eight.cells);
    EXPECT_EQ(one.map, eight.map);
}

TEST(ConnectionsTest, TheFixtureSiteGivesTheSameOutcome) {
    test::ServedFixture site;
    std::string error;
    ASSERT_TRUE(site.Start("http_basic", "www.example.test", test::UtcTime(2024, 3, 15, 10, 0, 0),
                           {{"about.html", test::UtcTime(2023, 12, 24, 23, 59, 59)}}, error))
        << error;
    ExpectTheSameWithOneAndEightConnections(u"www.example.test/index.html");
}

TEST(ConnectionsTest, AGeneratedSiteOfManyFoldersGivesTheSameOutcome) {
    test::TempDir root;
    ASSERT_TRUE(WriteLinkedSite(root, 300));
    test::NginxServer nginx;
    std::string error;
    ASSERT_TRUE(nginx.Start(root.Path(), error)) << error;
    const ScopedHostOverride host("www.example.test", nginx.Port());
    ExpectTheSameWithOneAndEightConnections(u"www.example.test");
}

}  // namespace
}  // namespace bw
