// brindlewick-cli http as a real process on the generated 10,000-page site on loopback
// nginx (batch_crawl.h). crawl_desktop_bench makes the same crawl beside the desktop
// program's and wget's in one run.
#include <benchmark/benchmark.h>

#include "batch_crawl.h"

namespace bw::bench {
namespace {

BENCHMARK_CAPTURE(BatchHttpCrawl, loopback, &LoopbackBenchSite)
    ->Name("BM_BatchHttp")
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
}  // namespace bw::bench

BENCHMARK_MAIN();
