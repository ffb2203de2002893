// The local crawl of a generated site image by the desktop program on the offscreen platform
// (1024 x 768), beside reading every page file once with cat in the same run. Each iteration
// first cats every page (xargs cat > /dev/null, timed), then starts a fresh Application with
// LOCAL chosen and the folder and domain entered (not timed), and times the "Parse Web Site"
// click, inside which the whole crawl runs: listing, sorting, reading and analysing every
// page, with the log, the progress dialog and the tree view updated as the user sees them.
// Counters: cat_s and crawl_s, their ratio, the tree's own heap bytes per page and the
// process's peak resident memory.

#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCoreApplication>

#include "content/utf8_text.h"
#include "crawl_counters.h"
#include "generated_image.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"
#include "shell/application.h"
#include "support/program_bench_main.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Click(bw::Application& application, bw::WindowHandle button) {
    (void)bw::SendMessage(application.sourcePanel.frame.window, bw::WM_COMMAND,
                          bw::MakeWParam(0, bw::BN_CLICKED), bw::HandleToLParam(button));
}

void BM_LocalCrawlBesideCat(benchmark::State& state) {
    const auto pageCount = static_cast<std::uint32_t>(state.range(0));
    const auto& image = bw::bench::GeneratedImage::OfSize(pageCount);
    if (!image.Ready()) {
        state.SkipWithError("the site image could not be made");
        return;
    }
    const std::u16string folder = bw::Utf8ToWide(image.Folder());
    double catSeconds = 0;
    double crawlSeconds = 0;
    double treeBytes = 0;
    for (auto _ : state) {
        if (!image.CatAllPages(catSeconds)) {
            state.SkipWithError("cat failed");
            break;
        }

        auto application = std::make_unique<bw::Application>(0);
        if (!application->initialised || !application->CreateWindows()) {
            state.SkipWithError("start-up failed");
            break;
        }
        QCoreApplication::processEvents();
        Click(*application, application->sourcePanel.localRadio.window);
        (void)bw::SetWindowText(application->sourcePanel.localPathEdit.window, folder);
        application->sourcePanel.localPathValid = true;  // as after a choice with "Browse"
        (void)bw::SetWindowText(application->sourcePanel.domainEdit.window, u"www.example.test");
        QCoreApplication::processEvents();
        if (!bw::IsWindowEnabled(application->sourcePanel.parseButton.window)) {
            state.SkipWithError("Parse Web Site stayed disabled");
            break;
        }

        const Clock::time_point crawlStart = Clock::now();
        Click(*application, application->sourcePanel.parseButton.window);
        const double seconds = SecondsSince(crawlStart);
        crawlSeconds += seconds;
        state.SetIterationTime(seconds);

        bw::SiteTree& tree = application->siteMapPanel.tree();
        if (tree.processedCount() < pageCount) {
            state.SkipWithError("the crawl did not read every page");
            break;
        }
        // The tree's own memory: what its Reset gives back, with the view detached.
        tree.SetMirror(nullptr);
        const std::size_t before = mallinfo2().uordblks;
        (void)tree.Reset();
        treeBytes += static_cast<double>(before - mallinfo2().uordblks) / pageCount;

        application.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bw::bench::ReportCrawlBesideCat(state, catSeconds, crawlSeconds, treeBytes);
}
BENCHMARK(BM_LocalCrawlBesideCat)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bw::bench::RunWithProgram(argc, argv, "bw-local-crawl-bench");
}
