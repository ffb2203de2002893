// Time per progress call through the real "Site Parsing" dialog (Qt widgets on the offscreen
// platform): link extraction moves the page bar at every step of a page and shows two
// numbers per link, hundreds of calls per page, so each must cost next to nothing.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "platform/window/window_api.h"
#include "reporting/window/progress_dialog.h"
#include "support/host_window.h"
#include "support/widget_bench_main.h"

namespace bw {
namespace {

// A crawl of this many pages, and an address as the dialog shows one per page.
constexpr std::uint32_t SITE_TOTAL = 100000;
constexpr char16_t PAGE_ADDRESS[] =
    u"http://www.example.test/section-07/topic-123/page-000000.html";

// The dialog shown over a host window, as a crawl shows it; closed and gone at the end.
class ShownDialog {
  public:
    // Marks the benchmark skipped when the dialog cannot be shown.
    explicit ShownDialog(benchmark::State& state) : host(bench::MakeHostWindow(980, 700)) {
        dialog.Layout(0, 0);
        dialog.SetOwner(host);
        ready = dialog.Progress().Show();
        if (!ready) state.SkipWithError("the dialog could not be created");
    }
    ~ShownDialog() {
        if (ready) dialog.Progress().Close();
        DestroyWindow(host);
    }
    ShownDialog(const ShownDialog&) = delete;
    ShownDialog& operator=(const ShownDialog&) = delete;

    WindowHandle host;
    ProgressDialog dialog;
    bool ready = false;
};

// The calls of one link: a few steps of the page bar, then the link's two counts.
void ProgressCallsPerLink(benchmark::State& state) {
    ShownDialog shown(state);
    if (!shown.ready) return;
    CrawlProgress& progress = shown.dialog.Progress();
    constexpr std::uint32_t PAGE_LENGTH = 40000;
    progress.SetSiteTotal(SITE_TOTAL);
    progress.SetPageRange(PAGE_LENGTH);
    std::uint32_t position = 0;
    std::uint32_t link = 0;
    for (auto _ : state) {
        for (int step = 0; step < 4; ++step) {
            position = (position + 37) % PAGE_LENGTH;
            progress.SetPagePosition(position);
        }
        progress.CountRepeatedInnerLink(++link % 200);
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(ProgressCallsPerLink);

// The calls of one page of a local crawl, as link extraction and the crawl make them: the
// address, the page range, about a hundred steps of the page bar (each a whole percent
// more), twenty link counts among them, the times and the site position.
void ProgressCallsPerPage(benchmark::State& state) {
    ShownDialog shown(state);
    if (!shown.ready) return;
    CrawlProgress& progress = shown.dialog.Progress();
    constexpr std::uint32_t PAGE_LENGTH = 4000;
    constexpr std::uint32_t STEP = PAGE_LENGTH / 100;
    progress.SetSiteTotal(SITE_TOTAL);
    std::u16string address(PAGE_ADDRESS);
    std::uint32_t page = 0;
    for (auto _ : state) {
        ++page;
        address[address.size() - 6] = static_cast<char16_t>(u'0' + page % 10);
        address[address.size() - 7] = static_cast<char16_t>(u'0' + page / 10 % 10);
        progress.ShowAddress(address);
        progress.SetPageRange(PAGE_LENGTH);
        std::uint32_t innerLinks = 0;
        std::uint32_t outerLinks = 0;
        for (std::uint32_t position = 1; position < PAGE_LENGTH; position += STEP) {
            progress.SetPagePosition(position);
            if (position % (5 * STEP) == 1) {
                if (position % (10 * STEP) == 1) {
                    progress.CountInnerLink(++innerLinks);
                } else {
                    progress.CountOuterLink(++outerLinks);
                }
            }
        }
        progress.UpdateTimes();
        progress.ClearInnerPageCells();
        progress.SetSitePosition(page % SITE_TOTAL);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ProgressCallsPerPage);

// One throttled paint of the dialog after a page: the controls that a page changes (the
// address, the site and page bars, the percentage, the times, the link counts) painted
// through PaintMarkedParts, as the throttle does every 40 ms during a crawl.
void ThrottledPaintAfterPage(benchmark::State& state) {
    ShownDialog shown(state);
    if (!shown.ready) return;
    CrawlProgress& progress = shown.dialog.Progress();
    QCoreApplication::processEvents();  // the dialog is exposed, as it is when a crawl runs
    progress.SetSiteTotal(SITE_TOTAL);
    std::u16string address(PAGE_ADDRESS);
    std::uint32_t page = 0;
    for (auto _ : state) {
        ++page;
        address[address.size() - 6] = static_cast<char16_t>(u'0' + page % 10);
        progress.ShowAddress(address);
        progress.SetPageRange(100);
        progress.SetPagePosition(page % 100);
        progress.CountInnerLink(page % 50);
        progress.CountOuterLink(page % 30);
        progress.UpdateTimes();
        progress.SetSitePosition(page % SITE_TOTAL);
        (void)PaintMarkedParts(shown.dialog.DialogWindow());
    }
}
BENCHMARK(ThrottledPaintAfterPage);

}  // namespace
}  // namespace bw

int main(int argc, char** argv) { return bw::bench::RunWithWidgets(argc, argv); }
