#pragma once

#include <string>

namespace bw {
class Application;
}

namespace bw::test {

// What a user sees of a finished crawl and what the program showed while writing its map.
struct CrawlOutcome {
    std::string tree;      // the tree view, as DumpTreeView writes it (UTF-8)
    std::string logPanel;  // the log panel's text, after the map was written if it was (UTF-8)
    bool crawlConfirmed = false;
    bool mapOffered = false;  // "Generate Site Map" was enabled: the crawl found pages
    bool mapRequested = false;
};

// What follows the crawl a scenario has just started: when the crawl ended normally, waits for
// the progress dialog's OK and presses it; once the end has been handled (the inputs are
// back), takes a picture of the main window (screenshotName), the tree view and the log
// panel; then, when the crawl found pages, presses "Generate Site Map" (the map's modification
// dates as at first) with the folder choice answered by mapFolder, and takes the log panel
// again.
void ConfirmCrawlAndWriteMap(Application& application, const std::string& mapFolder,
                             const std::string& screenshotName, CrawlOutcome& outcome);

}  // namespace bw::test
