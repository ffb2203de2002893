// The desktop program crawling a generated 10,000-page site on loopback nginx, on the
// offscreen platform with every window live (tree view, log panel, progress dialog), beside
// wget --spider -r -l inf over the same site in the same run. The crawl's time runs from the
// click on "Parse Web Site" until the progress dialog's OK is enabled. items_per_second is
// pages/s.
#include <chrono>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench_site.h"
#include "platform/net/host_override.h"
#include "platform/window/window_api.h"
#include "program_run.h"
#include "servers/temp_dir.h"
#include "shell/application.h"
#include "ui_support/ui_actions.h"
#include "ui_support/ui_environment.h"
#include "wget_spider_bench.h"

namespace bw {
namespace {

// One crawl by the program; the program runs once per process.
void BM_DesktopCrawl(benchmark::State& state) {
    bench::BenchSite& site = bench::BenchSite::Instance();
    if (!site.Ready()) return state.SkipWithError(site.Error().c_str());
    ScopedHostOverride host("www.bench.test", site.Port());
    test::TempDir startFolder;
    for (auto _ : state) {
        std::uint32_t processed = 0;
        int messageBoxes = 0;
        const bool ran = test::RunProgram(
            startFolder.Path(),
            [&](Application& application) {
                test::TypeText(application.sourcePanel.addressEdit.window, u"www.bench.test");
                const auto start = std::chrono::steady_clock::now();
                test::Click(application.sourcePanel.parseButton.window);
                const WindowHandle ok = application.progressDialog.OkButton();
                if (!test::WaitFor([ok] { return IsWindowEnabled(ok); },
                                   std::chrono::minutes(10))) {
                    return;
                }
                const auto end = std::chrono::steady_clock::now();
                state.SetIterationTime(std::chrono::duration<double>(end - start).count());
                processed = application.siteMapPanel.tree().processedCount();
                test::Click(ok);
            },
            messageBoxes);
        if (!ran || processed != site.LinkedPageCount()) {
            return state.SkipWithError("the program did not crawl every page");
        }
    }
    state.SetItemsProcessed(state.iterations() * site.LinkedPageCount());
}

BENCHMARK(BM_DesktopCrawl)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace bw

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
