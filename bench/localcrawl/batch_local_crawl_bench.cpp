// brindlewick-cli local as a real process on generated site images, beside reading every
// page file once with cat in the same run; each run is timed from its start to its exit (the
// listing, every page read, LOG.txt and the map written). Counters: cat_s, batch_s and their
// ratio, and the process's peak resident memory above that of a run that reads nothing
// (start-up), per page.
#include <algorithm>

#include <benchmark/benchmark.h>

#include "generated_image.h"
#include "servers/temp_dir.h"
#include "support/batch_process_run.h"

namespace {

using bw::bench::ProcessRun;
using bw::bench::RunBatch;

void BM_BatchLocalBesideCat(benchmark::State& state) {
    const auto pageCount = static_cast<std::uint32_t>(state.range(0));
    const auto& image = bw::bench::GeneratedImage::OfSize(pageCount);
    if (!image.Ready()) return state.SkipWithError("the site image could not be made");
    bw::test::TempDir output;
    // The start-up's own peak: a run that reads its command line and crawls nothing.
    const ProcessRun startUp = RunBatch({"local", image.Folder(), "--domain", "a.io", "--quiet",
                                         "--log", output.Path() + "/startup.txt"});
    double catSeconds = 0;
    double batchSeconds = 0;
    long peakKilobytes = 0;
    for (auto _ : state) {
        if (!image.CatAllPages(catSeconds)) return state.SkipWithError("cat failed");
        const ProcessRun run =
            RunBatch({"local", image.Folder(), "--domain", "www.bench.test", "-o", output.Path(),
                      "--log", output.Path() + "/LOG.txt", "--lastmod", "--quiet"});
        if (!run.exitedWithZero) return state.SkipWithError("the batch program failed");
        batchSeconds += run.seconds;
        peakKilobytes = std::max(peakKilobytes, run.peakKilobytes);
    }
    const auto average = benchmark::Counter::kAvgIterations;
    state.counters["cat_s"] = benchmark::Counter(catSeconds, average);
    state.counters["batch_s"] = benchmark::Counter(batchSeconds, average);
    state.counters["batch_per_cat"] = catSeconds > 0 ? batchSeconds / catSeconds : 0;
    state.counters["startup_peak_mb"] = double(startUp.peakKilobytes) / 1024.0;
    state.counters["peak_mb"] = double(peakKilobytes) / 1024.0;
    state.counters["peak_bytes_per_page"] =
        double(peakKilobytes - startUp.peakKilobytes) * 1024.0 / double(pageCount);
}

BENCHMARK(BM_BatchLocalBesideCat)->Arg(10000)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
