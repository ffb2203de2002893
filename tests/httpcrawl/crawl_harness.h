#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "content/utf8_text.h"
#include "crawl/crawl_environment.h"
#include "crawl_recorders.h"
#include "reporting/processing_log.h"
#include "reporting/progress_figures.h"
#include "reporting/recording_log_view.h"
#include "reporting/recording_progress_view.h"
#include "sitetree/recording_mirror.h"
#include "sitetree/site_tree.h"

namespace bw::test {

// Everything a crawl driver works with, as the program has it but with recorders for the
// windows: the real tree (with a recording mirror), log and progress figures.
struct CrawlHarness {
    CrawlHarness() {
        tree.SetMirror(&mirror);
        log.AttachView(&logView);
        progress.AttachView(&progressView);
        progress.SetCrawlFinishedHandler([this] { ++finishedCount; });
    }

    // The log's text with the time taken out of its summary (the crawl's last entry), which
    // depends on the machine.
    std::u16string LogText() const { return WithoutSummaryTime(log.Text()); }

    CrawlEnvironment Environment() { return {tree, log, progress, sourcePanel, siteMap, control}; }

    // The address of every page in the tree with its state, in index order.
    struct PageRow {
        std::u16string url;
        PageState state;
        bool operator==(const PageRow&) const = default;
        friend void PrintTo(const PageRow& row, std::ostream* out) {
            *out << WideToUtf8(row.url) << " state " << static_cast<int>(row.state);
        }
    };
    std::vector<PageRow> Pages() const {
        std::vector<PageRow> rows;
        for (std::uint32_t i = 1; i <= tree.count(); ++i) {
            if (tree.page(i).kind() != ItemKind::PAGE) continue;
            std::u16string url;
            (void)tree.BuildUrl(i, url);
            rows.push_back({url, tree.page(i).state()});
        }
        return rows;
    }

    // The index of the page at url, or 0.
    std::uint32_t PageAt(std::u16string_view url) const {
        for (std::uint32_t i = 1; i <= tree.count(); ++i) {
            std::u16string built;
            if (tree.page(i).kind() == ItemKind::PAGE && tree.BuildUrl(i, built) && built == url) {
                return i;
            }
        }
        return 0;
    }

    SiteTree tree;
    RecordingMirror mirror;
    RecordingLogView logView;
    ProcessingLog log;
    RecordingProgressView progressView;
    ProgressFigures progress;
    RecordingSourcePanel sourcePanel;
    RecordingSiteMap siteMap;
    ScriptedCrawlControl control;
    int finishedCount = 0;
};

}  // namespace bw::test
