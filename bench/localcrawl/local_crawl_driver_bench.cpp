// The local crawl driver alone, without windows, on generated site images beside reading
// every page file once with cat in the same run: listing, sorting, reading and analysing
// every page into the tree, with the processing log and the progress figures kept as the
// program keeps them but shown nowhere. Counters: cat_s and crawl_s, their ratio, the tree's
// own heap bytes per page and the process's peak resident memory. The second argument: the
// pages carry robots meta elements and canonical links and the site a robots.txt
// (SiteShape::crawlerDirectives), which the crawl obeys. The third: the crawl is asked with
// eight exclusion rules (ExclusionRulesOfBenchmark), path patterns and regular expressions
// that every page's path is matched against and that leave some pages out of the map.

#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "crawl/crawl_environment.h"
#include "crawl_counters.h"
#include "generated_image.h"
#include "localcrawl/local_crawl.h"
#include "reporting/processing_log.h"
#include "reporting/progress_figures.h"
#include "sitetree/site_tree.h"

namespace {

using Clock = std::chrono::steady_clock;

class QuietSourcePanel final : public bw::SourcePanel {
  public:
    void ShowPageCounter(std::uint32_t, std::uint32_t) override {}
    void Repaint() override {}
};

class QuietSiteMap final : public bw::SiteMapDisplay {
  public:
    void ResetDisplay() override {}
    bool Rebuild() override { return true; }
    void RepaintTree() override {}
};

// Rules of either syntax and action; none keeps a page from being read, so the crawl still
// reads every page and its time compares with the crawl without rules.
std::vector<bw::ExclusionRule> ExclusionRulesOfBenchmark() {
    using Action = bw::ExclusionRule::Action;
    using Syntax = bw::ExclusionRule::Syntax;
    return {{u"/private/**", Syntax::PATH_PATTERN, Action::DO_NOT_CRAWL},
            {u"/**/*.pdf", Syntax::PATH_PATTERN, Action::DO_NOT_CRAWL},
            {u"^/cgi-bin/", Syntax::REGULAR_EXPRESSION, Action::DO_NOT_CRAWL},
            {u"/tmp-[0-9]+/", Syntax::REGULAR_EXPRESSION, Action::DO_NOT_CRAWL},
            {u"/**/print-*.html", Syntax::PATH_PATTERN, Action::LEAVE_OUT_OF_MAP},
            {u"/d01/**", Syntax::PATH_PATTERN, Action::LEAVE_OUT_OF_MAP},
            {u"7\\.html$", Syntax::REGULAR_EXPRESSION, Action::LEAVE_OUT_OF_MAP},
            {u"^/(en|de|fr)/archive/", Syntax::REGULAR_EXPRESSION, Action::LEAVE_OUT_OF_MAP}};
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_LocalCrawlDriverBesideCat(benchmark::State& state) {
    const auto& image = bw::bench::GeneratedImage::OfSize(
        static_cast<std::uint32_t>(state.range(0)), state.range(1) != 0);
    if (!image.Ready()) {
        state.SkipWithError("the site image could not be made");
        return;
    }
    const std::u16string folder(image.Folder().begin(), image.Folder().end());
    double catSeconds = 0;
    double crawlSeconds = 0;
    double treeBytes = 0;
    for (auto _ : state) {
        if (!image.CatAllPages(catSeconds)) {
            state.SkipWithError("cat failed");
            break;
        }

        bw::SiteTree tree;
        bw::ProcessingLog log;
        bw::ProgressFigures progress;
        QuietSourcePanel panel;
        QuietSiteMap siteMap;
        bw::UninterruptedCrawl control;
        bw::CrawlEnvironment env{tree, log, progress, panel, siteMap, control};
        const Clock::time_point crawlStart = Clock::now();
        bw::LocalCrawlRequest request{folder, u"www.example.test", {}};
        if (state.range(2) != 0) request.pageRules.exclusionRules = ExclusionRulesOfBenchmark();
        const bool crawled = bw::CrawlLocalSite(request, env);
        const double seconds = SecondsSince(crawlStart);
        if (!crawled || tree.processedCount() < image.PageCount()) {
            state.SkipWithError("the crawl did not read every page");
            break;
        }
        crawlSeconds += seconds;
        state.SetIterationTime(seconds);
        const std::size_t before = mallinfo2().uordblks;
        (void)tree.Reset();
        treeBytes += static_cast<double>(before - mallinfo2().uordblks) / image.PageCount();
    }
    bw::bench::ReportCrawlBesideCat(state, catSeconds, crawlSeconds, treeBytes);
}
BENCHMARK(BM_LocalCrawlDriverBesideCat)
    ->ArgNames({"pages", "directives", "rules"})
    ->Args({10'000, 0, 0})
    ->Args({10'000, 0, 1})
    ->Args({10'000, 1, 0})
    ->Args({100'000, 0, 0})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
