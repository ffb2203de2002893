#include "crawl/crawl_report.h"

#include "reporting/processing_log.h"

namespace bw {

void LogCrawlStopped(ProcessingLog& log) {
    (void)log.AppendLine(u"Stopped by the user: the pages found so far are kept");
}

}  // namespace bw
