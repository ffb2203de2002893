#pragma once

namespace bw {

// SIGINT and SIGTERM as a request to stop the crawl: once installed, the first of either
// only sets a flag, which the batch program's crawl control reads; the handlers are then
// reset, so a second signal ends the process as the signal's default does.
void InstallStopSignals();

// The signal that asked to stop, or 0 when none came. Any thread may ask.
[[nodiscard]] int StopSignalReceived();

}  // namespace bw
