#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ftplocal/local_crawl.h"
#include "httpcrawl/crawl_environment.h"
#include "reporting/processing_log.h"
#include "reporting/progress_figures.h"
#include "reporting/recording_progress_view.h"
#include "sitetree/site_tree.h"

namespace bw::test {

// The source panel's inputs as a test sets them, and every page counter shown.
class RecordingSourcePanel : public SourcePanel {
  public:
    std::u16string AddressText() const override { return {}; }
    std::u16string DomainText() const override { return domain; }
    std::u16string LocalPathText() const override { return localPath; }
    void ShowPageCounter(std::uint32_t processed, std::uint32_t total) override {
        counters.emplace_back(processed, total);
    }
    void Repaint() override { ++repaints; }

    std::u16string domain;
    std::u16string localPath;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> counters;
    int repaints = 0;
};

// The site-map panel's calls; Rebuild answers what the test sets.
class RecordingSiteMapDisplay : public SiteMapDisplay {
  public:
    void ResetDisplay() override { ++resets; }
    bool Rebuild() override {
        ++rebuilds;
        return rebuildAnswer;
    }
    void RepaintTree() override { ++treeRepaints; }

    bool rebuildAnswer = true;
    int resets = 0;
    int rebuilds = 0;
    int treeRepaints = 0;
};

// A local crawl's whole environment: the real tree, log and progress figures with recorders
// for the windows.
struct LocalCrawlHarness {
    LocalCrawlHarness() {
        progress.AttachView(&progressView);
        progress.SetCrawlFinishedHandler([this] { ++finishedReports; });
    }

    // Runs the crawl for a domain and a folder text.
    bool Crawl(std::u16string domain, std::u16string folder) {
        panel.domain = std::move(domain);
        panel.localPath = std::move(folder);
        return CrawlLocalSite(env);
    }

    // The log's entries, one per line.
    std::vector<std::u16string> Entries() const;
    // The item for a path below the site ("docs/a.html"); 0 when there is none.
    std::uint32_t Find(const std::string& path) const;
    // The names of the children of an item, in sibling order.
    std::vector<std::u16string> Children(std::uint32_t index) const;

    SiteTree tree;
    ProcessingLog log;
    RecordingProgressView progressView;
    ProgressFigures progress;
    CrawlContext context;
    RecordingSourcePanel panel;
    RecordingSiteMapDisplay siteMap;
    CrawlEnvironment env{tree, log, progress, context, panel, siteMap};
    int finishedReports = 0;
};

}  // namespace bw::test
