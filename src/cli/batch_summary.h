#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bw {

class SiteTree;

// How the pages of a crawled tree ended.
struct PageFigures {
    std::uint32_t found = 0;   // every page in the tree
    std::uint32_t inMap = 0;   // the pages the map takes
    std::uint32_t failed = 0;  // pages the crawl tried and could not read
};

// The figures of tree's pages, counted in one pass.
PageFigures CountPages(const SiteTree& tree);

// What a run of the batch program came to.
struct BatchSummary {
    int exitCode = 0;
    // One word: "written", "ended-early", "nothing-crawled", "map-failed".
    std::string outcome;
    PageFigures pages;
    std::string mapFolder;                  // absolute, UTF-8
    std::vector<std::string> filesWritten;  // names in mapFolder, the map's own first
    std::string logFile;                    // absolute, UTF-8
};

// One line for people, with its line end:
//   "brindlewick-cli: 12 pages found, 10 in the map, 2 failed; wrote sitemap.xml"
std::string SummaryLine(const BatchSummary& summary);

// The same as one JSON object on one line, with its line end: exit_code, outcome,
// pages_found, pages_in_map, pages_failed, map_folder, files_written (an array), log_file.
std::string SummaryJson(const BatchSummary& summary);

}  // namespace bw
