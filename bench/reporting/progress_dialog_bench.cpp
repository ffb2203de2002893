// Time per progress call through the real "Site Parsing" dialog (Qt widgets on the offscreen
// platform): link extraction moves the page bar at every step of a page and shows two
// numbers per link, hundreds of calls per page, so each must cost next to nothing.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "reporting/window/progress_dialog.h"
#include "support/host_window.h"
#include "support/widget_bench_main.h"

namespace bw {
namespace {

// The calls of one link: a few steps of the page bar, then the link's two counts.
void ProgressCallsPerLink(benchmark::State& state) {
    const WindowHandle host = bench::MakeHostWindow(980, 700);
    ExSiteMapProgrsrDlg dialog;
    dialog.Layout(0, 0);
    dialog.SetOwner(host);
    CrawlProgress& progress = dialog.Progress();
    if (!progress.Show()) {
        state.SkipWithError("the dialog could not be created");
        return;
    }
    constexpr std::uint32_t PAGE_LENGTH = 40000;
    progress.SetSiteTotal(100000);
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
    progress.Close();
    DestroyWindow(host);
}
BENCHMARK(ProgressCallsPerLink);

}  // namespace
}  // namespace bw

int main(int argc, char** argv) { return bw::bench::RunWithWidgets(argc, argv); }
