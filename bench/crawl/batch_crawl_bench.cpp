// brindlewick-cli http as a real process on the generated 10,000-page site on loopback
// nginx, timed from its start to its exit (the crawl, LOG.txt and the map written);
// items_per_second is pages/s. crawl_desktop_bench makes the desktop program's crawl of the
// same site.
#include <fstream>
#include <iterator>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_site.h"
#include "servers/temp_dir.h"
#include "support/batch_process_run.h"

namespace {

using bw::bench::ProcessRun;
using bw::bench::RunBatch;

void BM_BatchHttp(benchmark::State& state) {
    bw::bench::BenchSite& site = bw::bench::BenchSite::Instance();
    if (!site.Ready()) return state.SkipWithError(site.Error().c_str());
    bw::test::TempDir output;
    for (auto _ : state) {
        const std::string summary = output.Path() + "/summary.json";
        const ProcessRun run = RunBatch({"http", site.HostAndPort(), "-o", output.Path(), "--log",
                                         output.Path() + "/LOG.txt", "--quiet", "--json"},
                                        summary);
        if (!run.exitedWithZero) return state.SkipWithError("the batch program failed");
        std::ifstream in(summary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const std::string everyPage =
            "\"pages_in_map\":" + std::to_string(site.LinkedPageCount()) + ",";
        if (text.find(everyPage) == std::string::npos) {
            return state.SkipWithError("the batch program did not crawl every page");
        }
        state.SetIterationTime(run.seconds);
    }
    state.SetItemsProcessed(state.iterations() * site.LinkedPageCount());
}

BENCHMARK(BM_BatchHttp)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
