#include "sitemap/site_map_writer.h"

#include <cerrno>

#include "platform/codepage/utf8.h"
#include "platform/files/file_operations.h"
#include "platform/internet/canonical_url.h"
#include "reporting/processing_log.h"
#include "sitemap/map_texts.h"
#include "sitemap/map_xml.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

// Room for the canonical form of an address, terminator included.
constexpr std::size_t CANONICAL_CAPACITY = 1050;

void LogWriteFailure(ProcessingLog& log, const std::u16string& folder, int errorCode) {
    std::u16string reason;
    AppendUtf8AsUtf16(SystemErrorText(errorCode), reason);
    log.JoinParts(MAP_WRITE_FAILED_TEXT, folder + u"/" + std::u16string(MapFileSet::MAP_FILE_NAME),
                  reason);
}

// Writes one entry of the map; an address without a canonical form leaves the entry out
// (an empty location would make the whole file invalid) and is logged. False only when
// the files fail; added tells whether the entry was written.
bool AddUrl(MapFileSet& files, ProcessingLog& log, const std::u16string& address, UrlEntry entry,
            std::u16string& canonical, std::string& text, bool& added) {
    added = false;
    if (!InternetCanonicalizeUrl(address, CANONICAL_CAPACITY, canonical)) {
        log.JoinParts(MAP_ADDRESS_FAILED_TEXT, address);
        return true;
    }
    entry.location = canonical;
    text.clear();
    AppendUrlEntry(text, entry);
    added = files.AddEntry(text);
    return added;
}

}  // namespace

bool GenerateSiteMap(SiteMapContext& context) {
    SiteTree& tree = context.tree;
    ProcessingLog& log = context.log;
    if (tree.pageCount() == 0) {
        return false;
    }
    std::u16string folder = context.startDirectory;
    if (!context.chooseFolder || !context.chooseFolder(folder, MAP_FOLDER_TITLE_TEXT.text)) {
        return false;
    }
    log.AppendLine(MAP_STARTING_TEXT.text);
    std::string folderBytes;
    AppendUtf16AsUtf8(folder, folderBytes);
    if (folderBytes.size() > MAX_MAP_FOLDER_BYTES) {
        LogWriteFailure(log, folder, ENAMETOOLONG);
        return false;
    }

    std::u16string address(SchemePrefix(tree.siteScheme()));
    address += tree.siteName();
    MapFileSet files(folder, address, context.limits);
    std::u16string canonical;
    std::string text;
    UrlEntry site;
    site.changeFrequency = tree.siteChangeFrequency();
    site.priority = 1.0f;
    bool added = false;
    bool written = AddUrl(files, log, address, site, canonical, text, added);

    tree.ClearVisited();
    std::uint32_t pagesWritten = 0;
    std::uint32_t page = 0;
    while (written && tree.NextMapPage(page)) {
        (void)tree.SetVisited(page, true);
        // A page that redirects has no content of its own at its address.
        if (tree.page(page).state() == PageState::REDIRECTED) continue;
        if (!tree.BuildUrl(page, address)) {
            log.JoinParts(MAP_ADDRESS_FAILED_TEXT, tree.item(page).name);
            continue;
        }
        const PageInfo& info = tree.page(page);
        UrlEntry entry;
        entry.hasDate = context.addLastModification && info.hasDate == 1;
        entry.year = info.year;
        entry.month = info.month;
        entry.day = info.day;
        entry.changeFrequency = info.changeFrequency;
        entry.priority = info.priority;
        written = AddUrl(files, log, address, entry, canonical, text, added);
        if (added && context.showPageCounter) {
            context.showPageCounter(++pagesWritten, tree.pageCount());
        }
    }
    if (!written || !files.Commit()) {
        LogWriteFailure(log, folder, files.ErrorCode());
        return false;
    }
    log.AppendLine(MAP_GENERATED_TEXT.text);
    return true;
}

}  // namespace bw
