// The HTTP crawl of a generated 10,000-page site on loopback nginx, beside wget --spider -r
// over the same site in the same run. This is the crawl driver alone, with no windows; the
// desktop program's crawl (tree view live) is crawl_desktop_bench. items_per_second is pages/s.
#include <string>

#include <benchmark/benchmark.h>

#include "bench_site.h"
#include "crawl/crawl_environment.h"
#include "httpcrawl/http_crawl.h"
#include "platform/net/host_override.h"
#include "reporting/processing_log.h"
#include "reporting/progress_figures.h"
#include "sitetree/site_tree.h"
#include "wget_spider_bench.h"

namespace bw {
namespace {

class QuietPanel final : public SourcePanel {
  public:
    void ShowPageCounter(std::uint32_t, std::uint32_t) override {}
    void Repaint() override {}
};

class QuietSiteMap final : public SiteMapDisplay {
  public:
    void ResetDisplay() override {}
    bool Rebuild() override { return true; }
    void RepaintTree() override {}
};

void BM_CrawlHttpSiteCore(benchmark::State& state) {
    bench::BenchSite& site = bench::BenchSite::Instance();
    if (!site.Ready()) return state.SkipWithError(site.Error().c_str());
    ScopedHostOverride host("www.bench.test", site.Port());
    for (auto _ : state) {
        SiteTree tree;
        ProcessingLog log;
        ProgressFigures progress;
        QuietPanel panel;
        QuietSiteMap siteMap;
        UninterruptedCrawl control;
        if (!CrawlHttpSite({u"www.bench.test"}, {tree, log, progress, panel, siteMap, control})) {
            return state.SkipWithError("the crawl ended early");
        }
        if (tree.processedCount() != site.LinkedPageCount()) {
            return state.SkipWithError("the crawl did not read every page");
        }
    }
    state.SetItemsProcessed(state.iterations() * site.LinkedPageCount());
}

BENCHMARK(BM_CrawlHttpSiteCore)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace bw

BENCHMARK_MAIN();
