// The HTTP crawl driver alone, with no windows, over the generated 10,000-page site on
// loopback nginx, beside wget --spider -r -l inf over the same site in the same run: over
// plain HTTP, and over TLS (HTTP/2 offered, the run's certificate trusted through
// SSL_CERT_FILE) from a second nginx serving the same pages; and over plain HTTP once more, the
// pages carrying robots meta elements and canonical links and the site a robots.txt (what the
// crawl reads of them costs it, side by side with the plain crawl). items_per_second is pages/s;
// requests_per_page counts what nginx answered the crawl.
#include <string>

#include <benchmark/benchmark.h>

#include "bench_site.h"
#include "crawl/crawl_environment.h"
#include "httpcrawl/http_crawl.h"
#include "platform/net/host_override.h"
#include "reporting/processing_log.h"
#include "reporting/progress_figures.h"
#include "servers/scoped_environment.h"
#include "sitetree/site_tree.h"
#include "yardsticks.h"

namespace bw::bench {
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

BenchSite& SecureSite() {
    static BenchSite site([] {
        BenchSiteOptions options = BenchSiteOfPages(10'000);
        options.tls = true;
        return options;
    }());
    return site;
}

// The same site whose pages carry robots meta elements and canonical links, beside a
// robots.txt of wildcard rules, all of which the crawl reads and obeys.
BenchSite& SiteWithCrawlerDirectives() {
    static BenchSite site([] {
        BenchSiteOptions options = BenchSiteOfPages(10'000);
        options.shape.crawlerDirectives = true;
        return options;
    }());
    return site;
}

// The crawl of site from address, reached as BENCH_HOST.
void Crawl(benchmark::State& state, BenchSite& site, std::u16string_view address) {
    if (!site.Ready()) return state.SkipWithError(site.Error().c_str());
    for (auto _ : state) {
        const std::size_t requestsBefore = site.RequestCount();
        SiteTree tree;
        ProcessingLog log;
        ProgressFigures progress;
        QuietPanel panel;
        QuietSiteMap siteMap;
        UninterruptedCrawl control;
        if (!CrawlHttpSite({std::u16string(address), {}, {}},
                           {tree, log, progress, panel, siteMap, control})) {
            return state.SkipWithError("the crawl ended early");
        }
        if (tree.processedCount() != site.LinkedPageCount()) {
            return state.SkipWithError("the crawl did not read every page");
        }
        CountRequestsPerPage(state, site, requestsBefore);
    }
    state.SetItemsProcessed(state.iterations() * site.LinkedPageCount());
}

void BM_CrawlHttpSiteCore(benchmark::State& state) {
    BenchSite& site = LoopbackBenchSite();
    const ScopedHostOverride host(BENCH_HOST, site.Port());
    Crawl(state, site, u"www.bench.test");
}

void BM_CrawlHttpSiteCoreWithCrawlerDirectives(benchmark::State& state) {
    BenchSite& site = SiteWithCrawlerDirectives();
    const ScopedHostOverride host(BENCH_HOST, site.Port());
    Crawl(state, site, u"www.bench.test");
}

void BM_CrawlHttpsSiteCore(benchmark::State& state) {
    BenchSite& site = SecureSite();
    const ScopedHostOverride host(BENCH_HOST, site.Port());
    const test::ScopedEnvironment trust("SSL_CERT_FILE", site.CertificateFile());
    Crawl(state, site, u"https://www.bench.test");
}

BENCHMARK_CAPTURE(WgetSpider, loopback, &LoopbackBenchSite)
    ->Name("BM_WgetSpider")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_CrawlHttpSiteCore)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CrawlHttpSiteCoreWithCrawlerDirectives)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_CrawlHttpsSiteCore)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace bw::bench

BENCHMARK_MAIN();
