#pragma once
// What "Parse Web Site" and "Generate Site Map" run. Each entry runs synchronously inside
// the click (or, for FTP, inside the dialog's confirmation) and ends the crawl with
// WM_EX_CRAWL_FINISHED to the source panel, through CrawlProgress::Close: at once when it
// ends early, or when the user presses OK in the progress dialog.

#include <functional>
#include <string_view>

#include "crawl/crawl_environment.h"

namespace bw {

class Application;

struct FtpCredentials {
    std::u16string_view userName;
    std::u16string_view password;  // never logged, written or shown
};

struct CrawlEntryPoints {
    std::function<void(CrawlEnvironment&)> crawlHttp;
    std::function<void(CrawlEnvironment&)> crawlLocal;
    std::function<void(CrawlEnvironment&, const FtpCredentials&)> crawlFtp;
    std::function<void(Application&)> generateSiteMap;
};

// The program's entries: the drivers that exist, and an early end for those still missing.
CrawlEntryPoints ProgramCrawlEntryPoints();

}  // namespace bw
