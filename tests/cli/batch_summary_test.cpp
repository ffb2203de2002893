#include "cli/batch_summary.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(BatchSummary, LineAndJsonTellTheSameRun) {
    BatchSummary summary;
    summary.exitCode = 0;
    summary.outcome = "written";
    summary.pages = {.found = 12, .reached = 9, .failed = 2, .blocked = 1, .inMap = 10};
    summary.mapFolder = "/srv/maps/\"quoted\"\n";
    summary.filesWritten = {"sitemap.xml", "sitemap-1.xml", "sitemap-2.xml"};
    summary.logFile = "/var/log/\xff.txt";  // not UTF-8

    EXPECT_EQ(SummaryLine(summary),
              "brindlewick-cli: 12 pages found, 10 in the map, 2 failed; wrote sitemap.xml, "
              "sitemap-1.xml, sitemap-2.xml\n");
    const std::string json = SummaryJson(summary);
    ASSERT_TRUE(json.ends_with("}\n"));
    EXPECT_EQ(json.find('\n'), json.size() - 1);  // one line
    const nlohmann::json parsed = nlohmann::json::parse(json);
    EXPECT_EQ(parsed["exit_code"], 0);
    EXPECT_EQ(parsed["outcome"], "written");
    EXPECT_EQ(parsed["pages_found"], 12);
    EXPECT_EQ(parsed["pages_reached"], 9);
    EXPECT_EQ(parsed["pages_failed"], 2);
    EXPECT_EQ(parsed["pages_blocked"], 1);
    EXPECT_EQ(parsed["pages_in_map"], 10);
    EXPECT_EQ(parsed["page_limit_reached"], false);
    EXPECT_EQ(parsed["map_folder"], summary.mapFolder);
    EXPECT_EQ(parsed["files_written"].size(), 3u);
    EXPECT_EQ(parsed["log_file"], "/var/log/\xEF\xBF\xBD.txt");

    summary.filesWritten.clear();
    EXPECT_TRUE(SummaryLine(summary).ends_with("; no map written\n"));
}

}  // namespace
}  // namespace bw
