#include "cli/batch_crawl_control.h"

#include "cli/stop_signals.h"
#include "sitetree/site_tree.h"

namespace bw {

bool BatchCrawlControl::PageLimitReached() const {
    return pageLimit && tree.processedCount() >= *pageLimit;
}

bool BatchCrawlControl::StopRequested() const {
    return StopSignalReceived() != 0 || PageLimitReached();
}

void BatchCrawlControl::Breathe() {
    if (line != nullptr) line->Refresh();
}

}  // namespace bw
