// The desktop program crawling the generated 10,000-page site on loopback nginx, beside
// wget --spider -r -l inf and the batch program (brindlewick-cli http) over the same site in
// the same run (desktop_crawl.h, batch_crawl.h). Set
// BW_BENCH_CONNECTIONS to crawl with other than the program's default number of fetches at
// once. items_per_second is pages/s; requests_per_page counts what nginx answered the crawl.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include <QApplication>

#include "batch_crawl.h"
#include "desktop_crawl.h"
#include "ui_support/ui_environment.h"

namespace bw::bench {
namespace {

BENCHMARK_CAPTURE(WgetSpider, loopback, &LoopbackBenchSite)
    ->Name("BM_WgetSpider")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

BENCHMARK_CAPTURE(DesktopCrawl, loopback, &LoopbackBenchSite)
    ->Name("BM_DesktopCrawl")
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

BENCHMARK_CAPTURE(BatchHttpCrawl, loopback, &LoopbackBenchSite)
    ->Name("BM_BatchHttp")
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
}  // namespace bw::bench

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", bw::test::OffscreenPlatform(1024, 768).c_str(), 1);
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
