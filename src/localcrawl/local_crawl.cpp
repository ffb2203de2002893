#include "localcrawl/local_crawl.h"

#include <cerrno>
#include <string>

#include "content/host_of_address.h"
#include "crawl/crawl_environment.h"
#include "localcrawl/local_folder_walk.h"
#include "localcrawl/local_page_reading.h"
#include "localcrawl/local_site_folder.h"
#include "platform/files/format_system_error.h"
#include "reporting/crawl_progress.h"
#include "reporting/processing_log.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

bool EndEarly(CrawlEnvironment& env) {
    env.progress.Close();
    return false;
}

// Lists the site folder into the tree and logs the outcome under "Local Site Image Crawling".
void ListSiteFolder(CrawlEnvironment& env, const std::u16string& folderText, LocalSiteFolder& site,
                    std::u16string& systemErrorText) {
    env.log.SelectStage(STAGE_LOCAL_CRAWL);
    int errorCode = 0;
    if (ResolveSiteFolder(folderText, site, errorCode) &&
        ListLocalFolder(site, env.tree, env.log, errorCode)) {
        env.log.LogStage(LOG_OK, folderText);
        return;
    }
    FormatSystemError(errorCode, systemErrorText);
    env.log.LogStage(LOG_FAILED, folderText, systemErrorText);
}

// Opens the progress display for the listed pages; false when it cannot be shown.
bool ShowProgress(CrawlEnvironment& env) {
    if (!env.progress.Show()) return false;
    const std::uint32_t pageCount = env.tree.pageCount();
    // The inner links row starts at 1 on the page and pageCount for the site.
    env.progress.SetInnerSiteCount(pageCount - 1);
    env.progress.CountInnerLink(1);
    env.context.knownLinkAllowance = pageCount;
    env.progress.SetSiteTotal(pageCount);
    env.sourcePanel.ShowPageCounter(0, pageCount);
    return true;
}

}  // namespace

bool CrawlLocalSite(CrawlEnvironment& env) {
    std::u16string systemErrorText;
    env.context.sourceKind = SourceKind::LOCAL;
    env.log.ClearStage();
    env.log.ClearLog();
    env.sourcePanel.ShowPageCounter(0, 0);

    std::u16string host;
    if (!HostOfAddress(env.sourcePanel.DomainText(), host)) return EndEarly(env);
    env.siteMap.ResetDisplay();
    if (!env.tree.CreateSite(host, false)) return EndEarly(env);

    const std::u16string folderText = env.sourcePanel.LocalPathText();
    LocalSiteFolder site;
    ListSiteFolder(env, folderText, site, systemErrorText);
    if (!env.siteMap.Rebuild() || !ShowProgress(env)) return EndEarly(env);

    env.log.SelectStage(STAGE_SORT);
    if (!env.tree.Sort()) {
        FormatSystemError(errno, systemErrorText);
        env.log.LogStage(LOG_FAILED, systemErrorText);
        return EndEarly(env);
    }
    env.log.LogStage(LOG_OK);
    if (!env.siteMap.Rebuild()) return EndEarly(env);
    env.sourcePanel.Repaint();

    std::uint32_t page = 0;
    PageReadingBuffers buffers;
    while (env.tree.NextUnvisitedPage(page)) {
        ReadLocalPage(env, site, page, buffers, systemErrorText);
    }

    env.progress.EnableOk();
    env.siteMap.RepaintTree();
    (void)env.log.ScrollToTop();
    return true;
}

}  // namespace bw
