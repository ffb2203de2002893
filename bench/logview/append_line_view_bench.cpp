// Time per AppendLine entry through the real log panel (Qt widgets on the offscreen
// platform) and LOG.txt, at the start of a log and after 199,000 entries: the cost of an
// entry must not grow with the log, also once the view keeps only its last characters.
#include <string>

#include <benchmark/benchmark.h>

#include "platform/window/window_api.h"
#include "reporting/processing_log.h"
#include "reporting/window/log_panel.h"
#include "servers/temp_dir.h"
#include "support/host_window.h"
#include "support/log_append.h"
#include "support/widget_bench_main.h"

namespace bw {
namespace {

constexpr int MEASURED_ENTRIES = 1000;
constexpr int TOTAL_ENTRIES = 200000;

void AppendLineAfter(benchmark::State& state) {
    const int before = static_cast<int>(state.range(0));
    test::TempDir folder;
    const std::u16string directory(folder.Path().begin(), folder.Path().end());
    const WindowHandle host = bench::MakeHostWindow(980, 700);
    LogPanel panel;
    panel.Layout(0, 0);
    ProcessingLog log;
    if (!panel.CreateWindows(host) || !log.OpenLogFile(directory) || !log.IsLogFileOpen()) {
        state.SkipWithError("the panel or LOG.txt could not be created");
        return;
    }
    log.AttachView(&panel);
    bench::TimeAppendLineAfter(state, log, u"www.example.test/directory/subdirectory/page-", before,
                               MEASURED_ENTRIES);
    state.counters["view_characters"] = GetWindowTextLength(panel.ViewWindow());
    log.AttachView(nullptr);
    DestroyWindow(host);
}
BENCHMARK(AppendLineAfter)
    ->Arg(0)
    ->Arg(20000)
    ->Arg(60000)
    ->Arg(100000)
    ->Arg(TOTAL_ENTRIES - MEASURED_ENTRIES)
    ->Iterations(MEASURED_ENTRIES)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bw

int main(int argc, char** argv) { return bw::bench::RunWithWidgets(argc, argv); }
