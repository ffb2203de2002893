#include "cli/batch_program.h"

#include <cstdio>
#include <string>
#include <string_view>

#include <unistd.h>

#include "cli/batch_exit_codes.h"
#include "cli/batch_options.h"
#include "cli/batch_run.h"
#include "cli/stop_signals.h"

namespace bw {
namespace {

void WriteTo(std::FILE* stream, std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

}  // namespace

int RunBatchProgram(int argc, const char* const* argv) {
    BatchOptions options;
    std::string text;
    switch (ReadBatchArguments(argc, argv, options, text)) {
        case ArgumentsOutcome::ANSWERED:
            WriteTo(stdout, text);
            return EXIT_MAP_WRITTEN;
        case ArgumentsOutcome::BAD:
            WriteTo(stderr, text);
            return EXIT_BAD_ARGUMENTS;
        case ArgumentsOutcome::RUN:
            break;
    }
    BatchConsole console;
    console.out = [](std::string_view bytes) { WriteTo(stdout, bytes); };
    console.err = [](std::string_view bytes) { WriteTo(stderr, bytes); };
    console.progressStyle = isatty(STDERR_FILENO) ? ProgressStyle::LIVE : ProgressStyle::PLAIN;
    InstallStopSignals();
    return RunBatch(options, console);
}

}  // namespace bw
