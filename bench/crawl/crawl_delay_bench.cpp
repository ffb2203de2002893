// The desktop program crawling a generated 2,000-page site on loopback nginx behind a relay
// that delays every byte 25 ms each way (a new connection's handshake charged its round trip
// too), as over a real network; beside httrack with 8 sockets and wget --spider -r -l inf
// over the same relay in the same run. Set BW_BENCH_CONNECTIONS to crawl with other than the
// program's default number of fetches at once. httrack (Debian: apt-get install httrack) is
// needed; the build leaves this benchmark out without it.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include <QApplication>

#include "desktop_crawl.h"
#include "ui_support/ui_environment.h"

namespace bw::bench {
namespace {

constexpr std::uint32_t PAGES = 2'000;
constexpr std::uint32_t DELAY_MS = 25;
constexpr std::uint32_t HTTRACK_SOCKETS = 8;

BenchSite& DelayedSite() {
    static BenchSite site([] {
        BenchSiteOptions options = BenchSiteOfPages(PAGES);
        options.delayMs = DELAY_MS;
        return options;
    }());
    return site;
}

BENCHMARK_CAPTURE(WgetSpider, delayed, &DelayedSite)
    ->Name("BM_WgetSpider")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

BENCHMARK_CAPTURE(Httrack, delayed, &DelayedSite, HTTRACK_SOCKETS)
    ->Name("BM_Httrack")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

BENCHMARK_CAPTURE(DesktopCrawl, delayed, &DelayedSite)
    ->Name("BM_DesktopCrawl")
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
