#pragma once

#include "crawl/crawl_control.h"
#include "crawl/site_map_display.h"
#include "crawl/source_panel.h"

namespace bw {

class CrawlProgress;
class ProcessingLog;
class SiteTree;

// What a crawl driver works on, reports to and hears from, bundled so that every driver takes its
// request and this. The front end (or a test) owns the objects; they must outlive the crawl.
struct CrawlEnvironment {
    SiteTree& tree;
    ProcessingLog& log;
    CrawlProgress& progress;
    SourcePanel& sourcePanel;
    SiteMapDisplay& siteMap;
    CrawlControl& control;
};

}  // namespace bw
