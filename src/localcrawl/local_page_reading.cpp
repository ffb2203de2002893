#include "localcrawl/local_page_reading.h"

#include <cerrno>
#include <string_view>

#include "content/listed_page.h"
#include "crawl/crawl_environment.h"
#include "localcrawl/local_site_folder.h"
#include "platform/files/file_access.h"
#include "platform/files/file_time.h"
#include "platform/files/format_system_error.h"
#include "reporting/crawl_progress.h"
#include "reporting/processing_log.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

void StoreDate(PageInfo& info, std::uint64_t fileTime) {
    const UtcDate date = UtcDateOfFileTime(fileTime);
    info.day = date.day;
    info.month = date.month;
    info.year = date.year;
    info.hasDate = 1;
}

// Opens and maps the page file and logs the outcome; false when it cannot be read.
bool OpenLoggedPageFile(const CrawlEnvironment& env, const LocalSiteFolder& site,
                        std::uint32_t page, PageReadingBuffers& buffers,
                        std::u16string& systemErrorText) {
    env.log.SelectStage(STAGE_FILE_PARSE);
    std::u16string& folderPart = buffers.folderPart;
    std::u16string& ownName = buffers.ownName;
    if (!env.tree.BuildLocalPath(page, folderPart, ownName)) {
        FormatSystemError(ENAMETOOLONG, systemErrorText);
        env.log.LogStage(LOG_FAILED, env.tree.item(page).name, systemErrorText);
        return false;
    }
    std::u16string& fullPath = buffers.fullPath;
    fullPath.assign(site.text);
    fullPath += folderPart;
    AppendLocalName(fullPath, ownName);
    if (!OpenPageFile(site, folderPart, ownName, buffers.file, systemErrorText)) {
        env.log.LogStage(LOG_FAILED, fullPath, systemErrorText);
        return false;
    }
    env.log.LogStage(LOG_OK, fullPath);
    return true;
}

}  // namespace

void ReadLocalPage(const CrawlEnvironment& env, LinkTargets links, const LocalSiteFolder& site,
                   std::uint32_t page, PageReadingBuffers& buffers,
                   std::u16string& systemErrorText) {
    std::u16string& address = buffers.address;
    if (!env.tree.BuildUrl(page, address)) address.clear();
    env.progress.ShowAddress(address);

    FileAccess& file = buffers.file;
    if (OpenLoggedPageFile(env, site, page, buffers, systemErrorText)) {
        PageInfo& info = env.tree.page(page);
        // The time of the file as it was opened: the content read is the content dated.
        info.fileTime = file.LastWriteTime();
        StoreDate(info, info.fileTime);
        const std::string_view bytes(reinterpret_cast<const char*>(file.View()),
                                     static_cast<std::size_t>(file.Size()));
        AnalysePageFile(links, page, address, bytes, buffers.text);
        file.Close();
    }
    FinishListedPage(links, page);
}

}  // namespace bw
