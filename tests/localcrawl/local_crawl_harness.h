#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "crawl/crawl_environment.h"
#include "httpcrawl/crawl_recorders.h"
#include "localcrawl/local_crawl.h"
#include "reporting/processing_log.h"
#include "reporting/progress_figures.h"
#include "reporting/recording_progress_view.h"
#include "sitetree/site_tree.h"

namespace bw::test {

// A local crawl's whole environment: the real tree, log and progress figures with recorders
// for the windows.
struct LocalCrawlHarness {
    LocalCrawlHarness() {
        progress.AttachView(&progressView);
        progress.SetCrawlFinishedHandler([this] { ++finishedReports; });
    }

    // Runs the crawl for a domain and a folder text.
    bool Crawl(std::u16string domain, std::u16string folder) {
        return CrawlLocalSite({std::move(folder), std::move(domain)}, env);
    }
    bool Crawl(const LocalCrawlRequest& request) { return CrawlLocalSite(request, env); }

    // The log's entries, one per line, the summary's time taken out (WithoutSummaryTime).
    std::vector<std::u16string> Entries() const;
    // The item for a path below the site ("docs/a.html"); 0 when there is none.
    std::uint32_t Find(const std::string& path) const;
    // The names of the children of an item, in sibling order.
    std::vector<std::u16string> Children(std::uint32_t index) const;

    SiteTree tree;
    ProcessingLog log;
    RecordingProgressView progressView;
    ProgressFigures progress;
    RecordingSourcePanel panel;
    RecordingSiteMap siteMap;
    ScriptedCrawlControl control;
    CrawlEnvironment env{tree, log, progress, panel, siteMap, control};
    int finishedReports = 0;
};

}  // namespace bw::test
