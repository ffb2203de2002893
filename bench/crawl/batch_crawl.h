#pragma once
// brindlewick-cli http (BW_CLI_PROGRAM) as a real process on a benchmark site, timed from its
// start to its exit (the crawl, LOG.txt and the map written); items_per_second is pages/s.
// Register with BENCHMARK_CAPTURE(BatchHttpCrawl, <name>, <site>).

#include <fstream>
#include <iterator>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_site.h"
#include "servers/temp_dir.h"
#include "support/batch_process_run.h"
#include "yardsticks.h"

namespace bw::bench {

inline void BatchHttpCrawl(benchmark::State& state, SiteOfBenchmark siteOf) {
    BenchSite& site = siteOf();
    if (!site.Ready()) return state.SkipWithError(site.Error().c_str());
    test::TempDir output;
    for (auto _ : state) {
        const std::string summary = output.Path() + "/summary.json";
        const ProcessRun run = RunBatch({"http", site.RootUrl(), "-o", output.Path(), "--log",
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

}  // namespace bw::bench
