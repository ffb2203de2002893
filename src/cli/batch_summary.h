#pragma once

#include <string>
#include <vector>

#include "crawl/crawl_report.h"

namespace bw {

// What a run of the batch program came to.
struct BatchSummary {
    int exitCode = 0;
    // One word: "written", "ended-early", "nothing-crawled", "map-failed", "stopped".
    std::string outcome;
    CrawlCounts pages;
    // The crawl stopped at the page limit of the command line.
    bool pageLimitReached = false;
    std::string mapFolder;                  // absolute, UTF-8
    std::vector<std::string> filesWritten;  // names in mapFolder, the map's own first
    std::string logFile;                    // absolute, UTF-8
};

// One line for people, with its line end:
//   "brindlewick-cli: 12 pages found, 10 in the map, 2 failed; wrote sitemap.xml"
std::string SummaryLine(const BatchSummary& summary);

// The same as one JSON object on one line, with its line end: exit_code, outcome,
// pages_found, pages_reached, pages_failed, pages_blocked (by robots.txt), pages_in_map,
// page_limit_reached, map_folder, files_written (an array), log_file.
std::string SummaryJson(const BatchSummary& summary);

}  // namespace bw
