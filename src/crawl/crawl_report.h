#pragma once
// The entries with which every crawl driver ends its log, the same for every source.

namespace bw {

class ProcessingLog;

// "Stopped": the user stopped the crawl before its end; what it found is kept.
void LogCrawlStopped(ProcessingLog& log);

}  // namespace bw
