#pragma once
// Turns the source panel's inputs into the request of their source and runs its driver.

#include <string_view>

#include "crawl/crawl_environment.h"
#include "launch/crawl_entry_points.h"
#include "settings/crawl_options.h"
#include "shell/source_panel_window.h"

namespace bw {

class CrawlLauncher {
  public:
    // Runs the HTTP or the local crawl of inputs (an FTP source runs nothing here).
    void Launch(const SourceInputs& inputs, const CrawlEnvironment& environment) const;
    // Runs the FTP crawl of inputs with the login the user confirmed; the request's copy of
    // the password is wiped when the crawl returns.
    void LaunchFtp(const SourceInputs& inputs, std::u16string_view userName,
                   std::u16string_view password, const CrawlEnvironment& environment) const;

    CrawlEntryPoints entries = ProgramCrawlEntryPoints();
    // What every crawl is asked with: the user's options (the HTTP settings go to the HTTP
    // crawl, the page rules to every crawl).
    CrawlOptions options;
};

}  // namespace bw
