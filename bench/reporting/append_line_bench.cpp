// Time per AppendLine entry at the start of a log and after 199,000 entries: the cost of an
// entry must not grow with the log. The view keeps the whole text, as a real one does, and
// LOG.txt is written into a temporary folder.
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "reporting/log_view.h"
#include "reporting/processing_log.h"
#include "servers/temp_dir.h"
#include "support/log_append.h"

namespace bw {
namespace {

constexpr int MEASURED_ENTRIES = 1000;

class KeepingView : public LogView {
  public:
    void AppendText(std::u16string_view piece) override { text += piece; }
    void SetText(std::u16string_view whole) override { text.assign(whole); }
    void ScrollToBottom() override {}

    std::u16string text;
};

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
    bench::TimeAppendLineAfter(state, log, u"/directory/subdirectory/page-", before,
                               MEASURED_ENTRIES);
}
BENCHMARK(AppendLineAfter)
    ->Arg(0)
    ->Arg(200000 - MEASURED_ENTRIES)
    ->Iterations(MEASURED_ENTRIES)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bw

BENCHMARK_MAIN();
