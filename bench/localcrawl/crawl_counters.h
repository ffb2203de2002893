#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace bw::bench {

// The figures of a crawl beside cat of the same files: seconds of each and their ratio per
// iteration, the tree's bytes per page, and the process's peak resident memory.
inline void ReportCrawlBesideCat(benchmark::State& state, double catSeconds, double crawlSeconds,
                                 double treeBytesPerPage) {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto average = benchmark::Counter::kAvgIterations;
    state.counters["cat_s"] = benchmark::Counter(catSeconds, average);
    state.counters["crawl_s"] = benchmark::Counter(crawlSeconds, average);
    state.counters["crawl_per_cat"] = catSeconds > 0 ? crawlSeconds / catSeconds : 0;
    state.counters["tree_bytes_per_page"] = benchmark::Counter(treeBytesPerPage, average);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace bw::bench
