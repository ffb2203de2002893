#include "localcrawl/local_page_reading.h"

#include <cerrno>
#include <string_view>

#include "content/listed_page.h"
#include "crawl/crawl_environment.h"
#include "localcrawl/local_site_folder.h"
#include "platform/files/file_access.h"
#include "platform/files/file_time.h"
#include "platform/files/format_system_error.h"
#include "reporting/cell_text.h"
#include "reporting/crawl_progress.h"
#include "reporting/processing_log.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

// The parts of an entry of a page that was read in part.
constexpr std::u16string_view FIRST_BYTES_TEXT = u"only its first ";
constexpr std::u16string_view OF_TEXT = u" of ";
constexpr std::u16string_view BYTES_READ_TEXT = u" bytes read";

void StoreDate(PageInfo& info, std::uint64_t fileTime) {
    const UtcDate date = UtcDateOfFileTime(fileTime);
    info.day = date.day;
    info.month = date.month;
    info.year = date.year;
    info.hasDate = 1;
}

// Opens and maps the page file, building its full path as the log shows it; a failure is
// logged. False when it cannot be read.
bool OpenPageFileOrLog(const CrawlEnvironment& env, const LocalSiteFolder& site, std::uint32_t page,
                       PageReadingBuffers& buffers, std::u16string& systemErrorText) {
    env.log.SelectStage(STAGE_FILE_PARSE);
    std::u16string& folderPart = buffers.folderPart;
    std::u16string& ownName = buffers.ownName;
    if (!env.tree.BuildLocalPath(page, folderPart, ownName)) {
        FormatSystemError(ENAMETOOLONG, systemErrorText);
        env.log.LogFailure(env.tree.item(page).name, systemErrorText);
        return false;
    }
    std::u16string& fullPath = buffers.fullPath;
    fullPath.assign(site.text);
    fullPath += folderPart;
    AppendLocalName(fullPath, ownName);
    if (!OpenPageFile(site, folderPart, ownName, buffers.file, systemErrorText)) {
        env.log.LogFailure(fullPath, systemErrorText);
        return false;
    }
    return true;
}

// Logs the page as read, saying so when only a part of its file was read and when some of
// its links were left out.
void LogRead(const CrawlEnvironment& env, const PageReadingBuffers& buffers,
             std::uint32_t linksLeftOut) {
    const FileAccess& file = buffers.file;
    std::u16string cut;
    if (file.WholeSize() > file.Size()) {
        cut = FIRST_BYTES_TEXT;
        cut += CellText().Number(file.Size()).Literal(OF_TEXT).Number(file.WholeSize()).View();
        cut += BYTES_READ_TEXT;
    }
    env.log.LogStage(LOG_OK, buffers.fullPath, cut, LinksLeftOutNote(linksLeftOut));
}

}  // namespace

void ReadLocalPage(const CrawlEnvironment& env, LinkTargets links, const LocalSiteFolder& site,
                   std::uint32_t page, PageReadingBuffers& buffers,
                   std::u16string& systemErrorText) {
    std::u16string& address = buffers.address;
    if (!env.tree.BuildUrl(page, address)) address.clear();
    env.progress.ShowAddress(address);

    FileAccess& file = buffers.file;
    if (OpenPageFileOrLog(env, site, page, buffers, systemErrorText)) {
        PageInfo& info = env.tree.page(page);
        // The time of the file as it was opened: the content read is the content dated.
        info.fileTime = file.LastWriteTime();
        StoreDate(info, info.fileTime);
        const std::string_view bytes(reinterpret_cast<const char*>(file.View()),
                                     static_cast<std::size_t>(file.Size()));
        const std::uint32_t linksLeftOut =
            AnalysePageFile(links, page, address, bytes, buffers.text,
                            [&file](std::size_t done) { file.ReleaseViewBefore(done); });
        LogRead(env, buffers, linksLeftOut);
        file.Close();
    }
    FinishListedPage(links, page);
}

}  // namespace bw
