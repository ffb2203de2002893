#pragma once

#include <optional>
#include <string>
#include <vector>

#include "crawl/crawl_report.h"
#include "project/choice_merge.h"

namespace bw {

// What a run did with its project.
struct ProjectOutcome {
    MergeCounts counts;  // against the project's earlier crawl
    bool saved = false;  // the crawl was stored back into the project
};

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
    // The run crawled a project's source.
    std::optional<ProjectOutcome> project;
};

// One line for people, with its line end (the blocked pages only when there are any):
//   "brindlewick-cli: 12 pages found, 10 in the map, 2 failed, 1 blocked by robots.txt;
//   wrote sitemap.xml"
// and for a project's run before the line end "; project: 1 new, 10 kept, 1 gone, saved"
// ("not saved" when it was not).
std::string SummaryLine(const BatchSummary& summary);

// The same as one JSON object on one line, with its line end: exit_code, outcome,
// pages_found, pages_reached, pages_failed, pages_blocked (by robots.txt), pages_redirected,
// pages_in_map, page_limit_reached, map_folder, files_written (an array), log_file; for a
// project's run also project_new, project_kept, project_gone and project_saved.
std::string SummaryJson(const BatchSummary& summary);

}  // namespace bw
