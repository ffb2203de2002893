// Time per AppendLine entry at the start of a log and after 199,000 entries: the cost of an
// entry must not grow with the log. The view keeps the whole text, as a real one does, and
// LOG.txt is written into a temporary folder.
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "reporting/log_view.h"
#include "reporting/processing_log.h"
#include "servers/temp_dir.h"

namespace bw {
namespace {

constexpr int MEASURED_ENTRIES = 1000;

class KeepingView : public LogView {
  public:
    void AppendText(std::u16string_view piece) override { text += piece; }
    void SetText(std::u16string_view whole) override { text.assign(whole); }
    void ScrollToTop() override {}
    void ScrollToBottom() override {}

    std::u16string text;
};

std::u16string Entry(int number) {
    const std::string digits = std::to_string(number);
    return u"OK Getting HTTP Page /directory/subdirectory/page-" +
           std::u16string(digits.begin(), digits.end()) + u".html";
}

void AppendLineAfter(benchmark::State& state) {
    const int before = static_cast<int>(state.range(0));
    test::TempDir folder;
    const std::u16string directory(folder.Path().begin(), folder.Path().end());
    KeepingView view;
    ProcessingLog log;
    if (!log.OpenLogFile(directory) || !log.IsLogFileOpen()) {
        state.SkipWithError("LOG.txt could not be created");
        return;
    }
    log.AttachView(&view);
    for (int number = 0; number < before; ++number) {
        log.AppendLine(Entry(number));
    }
    std::vector<std::u16string> entries;
    for (int number = before; number < before + MEASURED_ENTRIES; ++number) {
        entries.push_back(Entry(number));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(log.AppendLine(entries[next++ % entries.size()]));
    }
    state.counters["log_characters"] = static_cast<double>(log.Text().size());
}
BENCHMARK(AppendLineAfter)
    ->Arg(0)
    ->Arg(200000 - MEASURED_ENTRIES)
    ->Iterations(MEASURED_ENTRIES)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bw

BENCHMARK_MAIN();
