#include "localcrawl/local_page_reading.h"

#include <array>
#include <cerrno>
#include <string_view>

#include "content/file_extension.h"
#include "content/listed_page.h"
#include "content/page_rules.h"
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

// A folder's index files, the one that stands for the folder first.
constexpr std::array<std::u16string_view, 3> INDEX_FILE_NAMES = {u"index.html", u"index.htm",
                                                                 u"index.php"};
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

// The page is the index file that stands for its folder: the first of INDEX_FILE_NAMES that the
// folder holds. address: scratch.
bool IsFoldersOwnPage(const SiteTree& tree, std::uint32_t page, std::u16string& address) {
    const std::u16string_view name = tree.item(page).name;
    if (!IsIndexFileName(name) || !tree.BuildUrl(page, address)) return false;
    address.resize(address.size() - name.size());
    const std::size_t folderLength = address.size();
    for (const std::u16string_view candidate : INDEX_FILE_NAMES) {
        address.resize(folderLength);
        address += candidate;
        const std::uint32_t found = tree.FindPlanned(tree.PlanFiling(address));
        if (found != 0) return found == page;
    }
    return false;
}

}  // namespace

void ReadLocalPage(const CrawlEnvironment& env, LinkTargets links, const LocalPageRules& rules,
                   const LocalSiteFolder& site, std::uint32_t page, PageReadingBuffers& buffers,
                   std::u16string& systemErrorText) {
    std::u16string& address = buffers.address;
    if (!env.tree.BuildUrl(page, address)) address.clear();
    env.progress.ShowAddress(address);

    FileAccess& file = buffers.file;
    // A blocked page is never opened; it counts as processed all the same.
    if (!BlockExcludedPage(env.tree, rules.exclusions, page, address) &&
        !BlockDisallowedPage(env.tree, rules.robots, page, address) &&
        OpenPageFileOrLog(env, site, page, buffers, systemErrorText)) {
        PageInfo& info = env.tree.page(page);
        // The time of the file as it was opened: the content read is the content dated.
        info.fileTime = file.LastWriteTime();
        StoreDate(info, info.fileTime);
        const std::string_view bytes(reinterpret_cast<const char*>(file.View()),
                                     static_cast<std::size_t>(file.Size()));
        const PageFileReading reading =
            AnalysePageFile(links, page, address, bytes, buffers.text,
                            [&file](std::size_t done) { file.ReleaseViewBefore(done); });
        if (reading.confirmed) ApplyMapExclusionRules(env.tree, rules.exclusions, page, address);
        if (reading.confirmed && rules.indexFileAsDirectory &&
            IsFoldersOwnPage(env.tree, page, buffers.folderPart)) {
            info.flags |= page_flag::DIRECTORY_ADDRESS;
        }
        LogRead(env, buffers, reading.linksLeftOut);
        file.Close();
    }
    FinishListedPage(links, page);
}

}  // namespace bw
