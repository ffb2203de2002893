// Time per AppendLine entry through the real log panel (Qt widgets on the offscreen
// platform) and LOG.txt, at the start of a log and after 199,000 entries: the cost of an
// entry must not grow with the log, also once the view keeps only its last characters.
// Then the two halves of that cost as a crawl meets them, with the clock standing still so
// that the panel is painted only where the benchmark says: an entry while its file writes are
// held and the view waits (the log's own work per entry), and a burst of entries followed by
// one paint of the view, which brings the burst into the view's document (the view's work).
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/services/clock.h"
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
// About what a local crawl logs between two paints of the view.
constexpr int BURST_ENTRIES = 1000;
constexpr int BURST_COUNT = 20;
constexpr char16_t PAGE_PREFIX[] = u"www.example.test/directory/subdirectory/page-";

// A log with LOG.txt in a temporary folder, shown by a panel in a host window.
class PanelLog {
  public:
    PanelLog() : host(bench::MakeHostWindow(980, 700)) {
        panel.Layout(0, 0);
        const std::u16string directory(folder.Path().begin(), folder.Path().end());
        ready = panel.CreateWindows(host) && log.OpenLogFile(directory) && log.IsLogFileOpen();
        if (ready) log.AttachView(&panel);
    }
    ~PanelLog() {
        log.AttachView(nullptr);
        DestroyWindow(host);
    }
    PanelLog(const PanelLog&) = delete;
    PanelLog& operator=(const PanelLog&) = delete;

    test::TempDir folder;
    WindowHandle host;
    LogPanel panel;
    ProcessingLog log;
    bool ready = false;
};

void AppendLineAfter(benchmark::State& state) {
    PanelLog shown;
    if (!shown.ready) {
        state.SkipWithError("the panel or LOG.txt could not be created");
        return;
    }
    bench::TimeAppendLineAfter(state, shown.log, PAGE_PREFIX, static_cast<int>(state.range(0)),
                               MEASURED_ENTRIES);
    state.counters["view_characters"] = GetWindowTextLength(shown.panel.ViewWindow());
}
BENCHMARK(AppendLineAfter)
    ->Arg(0)
    ->Arg(20000)
    ->Arg(60000)
    ->Arg(100000)
    ->Arg(TOTAL_ENTRIES - MEASURED_ENTRIES)
    ->Iterations(MEASURED_ENTRIES)
    ->Unit(benchmark::kMicrosecond);

// Entries first to last - 1.
std::vector<std::u16string> Entries(int first, int last) {
    std::vector<std::u16string> entries;
    for (int number = first; number < last; ++number) {
        entries.push_back(bench::LogEntry(PAGE_PREFIX, number));
    }
    return entries;
}

// Appends the entries, painting the view after every BURST_ENTRIES of them.
void AppendInBursts(PanelLog& shown, const std::vector<std::u16string>& entries) {
    for (std::size_t index = 0; index < entries.size(); ++index) {
        shown.log.AppendLine(entries[index]);
        if ((index + 1) % BURST_ENTRIES == 0) (void)UpdateWindow(shown.panel.ViewWindow());
    }
}

// A shown log with the clock standing still (so that only the benchmark paints the view),
// holding as many entries as the benchmark's argument (`before`), brought in by paints in
// bursts; its file writes are then held.
class StillLogAfter {
  public:
    // Marks the benchmark skipped when the panel or LOG.txt cannot be created.
    explicit StillLogAfter(benchmark::State& state) : before(static_cast<int>(state.range(0))) {
        if (!shown.ready) {
            state.SkipWithError("the panel or LOG.txt could not be created");
            return;
        }
        AppendInBursts(shown, Entries(0, before));
        held.emplace(shown.log);
    }

    ScopedClockOverride still{[] { return std::uint64_t{0}; }};
    PanelLog shown;
    int before;
    std::optional<HeldLogFileWrites> held;
};

// One entry while file writes are held and the view waits for its next paint.
void HeldEntryAfter(benchmark::State& state) {
    StillLogAfter after(state);
    if (!after.shown.ready) return;
    PanelLog& shown = after.shown;
    const int before = after.before;
    const std::vector<std::u16string> entries = Entries(before, before + MEASURED_ENTRIES);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(shown.log.AppendLine(entries[next++ % entries.size()]));
    }
}
BENCHMARK(HeldEntryAfter)
    ->Arg(0)
    ->Arg(100000)
    ->Iterations(MEASURED_ENTRIES)
    ->Unit(benchmark::kMicrosecond);

// BURST_ENTRIES entries and the paint that brings them into the view, per entry; the view
// holds a few lines (0), or is full and drops old lines at every paint (100000).
void BurstAndPaintAfter(benchmark::State& state) {
    StillLogAfter after(state);
    if (!after.shown.ready) return;
    PanelLog& shown = after.shown;
    const int before = after.before;
    std::vector<std::vector<std::u16string>> bursts;
    for (int number = before; number < before + BURST_COUNT * BURST_ENTRIES;
         number += BURST_ENTRIES) {
        bursts.push_back(Entries(number, number + BURST_ENTRIES));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        AppendInBursts(shown, bursts[next++ % bursts.size()]);
    }
    state.counters["us_per_entry"] =
        benchmark::Counter(static_cast<double>(state.iterations() * BURST_ENTRIES) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BurstAndPaintAfter)
    ->Arg(0)
    ->Arg(100000)
    ->Iterations(BURST_COUNT)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw

int main(int argc, char** argv) { return bw::bench::RunWithWidgets(argc, argv); }
