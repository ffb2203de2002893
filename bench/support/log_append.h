#pragma once
// The measurement shared by the log benchmarks: AppendLine after a number of entries.

#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "reporting/processing_log.h"
#include "support/decimal_text.h"

namespace bw::bench {

// "OK Getting HTTP Page <pagePrefix><number>.html".
inline std::u16string LogEntry(std::u16string_view pagePrefix, int number) {
    return u"OK Getting HTTP Page " + std::u16string(pagePrefix) +
           DecimalText(static_cast<std::size_t>(number)) + u".html";
}

// Appends entries 0 to before - 1 to log, then times one AppendLine per iteration with the
// measured entries that follow them, built beforehand.
inline void TimeAppendLineAfter(benchmark::State& state, ProcessingLog& log,
                                std::u16string_view pagePrefix, int before, int measured) {
    for (int number = 0; number < before; ++number) log.AppendLine(LogEntry(pagePrefix, number));
    std::vector<std::u16string> entries;
    for (int number = before; number < before + measured; ++number) {
        entries.push_back(LogEntry(pagePrefix, number));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(log.AppendLine(entries[next++ % entries.size()]));
    }
    state.counters["log_characters"] = static_cast<double>(log.Text().size());
}

}  // namespace bw::bench
