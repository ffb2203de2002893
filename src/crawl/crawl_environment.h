#pragma once

#include "crawl/crawl_context.h"
#include "crawl/crawl_display.h"

namespace bw {

class CrawlProgress;
class ProcessingLog;
class SiteTree;

// Everything a crawl driver works with, bundled so the drivers take one argument. The
// application (or a test) owns the objects; they must outlive the crawl.
struct CrawlEnvironment {
    SiteTree& tree;
    ProcessingLog& log;
    CrawlProgress& progress;
    CrawlContext& context;
    SourcePanel& sourcePanel;
    SiteMapDisplay& siteMap;

    // The part that link extraction needs.
    [[nodiscard]] LinkTargets Links() const { return {tree, progress, context}; }
};

}  // namespace bw
