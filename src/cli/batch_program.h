#pragma once

namespace bw {

// The batch program: reads its command line, runs the crawl and writes the map, on the
// process's standard output and error. Answers the exit code (BatchExitCode). Never throws.
int RunBatchProgram(int argc, const char* const* argv);

}  // namespace bw
