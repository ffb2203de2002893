#pragma once

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_site.h"

namespace bw::bench {

// What a crawl benchmark's site is: made on first use, by the benchmark that needs it.
using SiteOfBenchmark = BenchSite& (*)();

// wget --spider -r -l inf over the site: the yardstick every crawl benchmark runs beside itself
// in the same process run. Register with BENCHMARK_CAPTURE(WgetSpider, <name>, <site>).
inline void WgetSpider(benchmark::State& state, SiteOfBenchmark siteOf) {
    BenchSite& site = siteOf();
    if (!site.Ready()) return state.SkipWithError(site.Error().c_str());
    for (auto _ : state) {
        std::string error;
        if (!RunWgetSpider(site, error)) return state.SkipWithError(error.c_str());
    }
    state.SetItemsProcessed(state.iterations() * site.LinkedPageCount());
}

// httrack over the site with `sockets` connections, the crawler with several connections the
// delayed benchmarks run beside themselves.
inline void Httrack(benchmark::State& state, SiteOfBenchmark siteOf, std::uint32_t sockets) {
    BenchSite& site = siteOf();
    if (!site.Ready()) return state.SkipWithError(site.Error().c_str());
    for (auto _ : state) {
        std::string error;
        if (!RunHttrack(site, sockets, error)) return state.SkipWithError(error.c_str());
    }
    state.SetItemsProcessed(state.iterations() * site.LinkedPageCount());
}

// Reports the requests nginx answered during a crawl per page it found, as requests_per_page.
inline void CountRequestsPerPage(benchmark::State& state, const BenchSite& site,
                                 std::size_t requestsBefore) {
    state.counters["requests_per_page"] =
        static_cast<double>(site.RequestCount() - requestsBefore) / site.LinkedPageCount();
}

}  // namespace bw::bench
