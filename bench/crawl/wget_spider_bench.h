#pragma once

#include <string>

#include <benchmark/benchmark.h>

#include "bench_site.h"

namespace bw::bench {

// wget --spider over the benchmark site: the yardstick every crawl benchmark runs beside
// itself in the same process run.
inline void BM_WgetSpider(benchmark::State& state) {
    BenchSite& site = BenchSite::Instance();
    if (!site.Ready()) return state.SkipWithError(site.Error().c_str());
    for (auto _ : state) {
        std::string error;
        if (!RunWgetSpider(site, error)) return state.SkipWithError(error.c_str());
    }
    state.SetItemsProcessed(state.iterations() * site.LinkedPageCount());
}

// Registered by every crawl benchmark that includes this header, before its own crawl, under
// the name the comparison script reads.
BENCHMARK(BM_WgetSpider)
    ->Name("BM_WgetSpider")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace bw::bench
