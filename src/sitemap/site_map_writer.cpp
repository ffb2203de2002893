#include "sitemap/site_map_writer.h"

#include <cerrno>

#include "platform/codepage/utf8.h"
#include "platform/files/file_operations.h"
#include "platform/files/held_file_size_signal.h"
#include "platform/internet/canonical_url.h"
#include "reporting/cell_text.h"
#include "reporting/processing_log.h"
#include "sitemap/map_texts.h"
#include "sitemap/map_xml.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

void LogWriteFailure(ProcessingLog& log, const std::u16string& folder, bool compress,
                     int errorCode) {
    std::u16string reason;
    AppendUtf8AsUtf16(SystemErrorText(errorCode), reason);
    std::u16string path = folder + u"/" + std::u16string(MapFileSet::MAP_FILE_NAME);
    if (compress) path += MapFileSet::COMPRESSED_SUFFIX;
    log.JoinParts(MAP_WRITE_FAILED_TEXT, path, reason);
}

// Logs a page left out of the map: its address (or its name when it has none), and that a
// text of it is longer than limit.
void LogLeftOut(ProcessingLog& log, std::u16string_view address, std::u16string_view whatIsLong,
                std::size_t limit) {
    std::u16string reason(whatIsLong);
    reason += CellText().Number(limit).View();
    reason += MAP_CHARACTERS_TEXT;
    log.JoinParts(MAP_ADDRESS_FAILED_TEXT, address, reason);
}

// The writer's state while it writes the entries.
class MapEntries {
  public:
    MapEntries(MapFileSet& files, ProcessingLog& log) : files(files), log(log) {}

    // Writes one entry of the map; an address whose canonical form is beyond the protocol's
    // limit (or empty) is left out, logged and counted. False only when the files fail;
    // added tells whether the entry was written.
    bool Add(std::u16string_view address, UrlEntry entry, bool& added) {
        added = false;
        if (!InternetCanonicalizeUrl(address, MAX_MAP_ADDRESS_LENGTH + 1, canonical)) {
            LeaveOut(address, MAP_CANONICAL_TOO_LONG_TEXT, MAX_MAP_ADDRESS_LENGTH);
            return true;
        }
        entry.location = canonical;
        text.clear();
        AppendUrlEntry(text, entry);
        added = files.AddEntry(text);
        return added;
    }

    void LeaveOut(std::u16string_view address, std::u16string_view whatIsLong, std::size_t limit) {
        LogLeftOut(log, address, whatIsLong, limit);
        ++leftOut;
    }

    std::uint32_t LeftOut() const { return leftOut; }

  private:
    MapFileSet& files;
    ProcessingLog& log;
    std::u16string canonical;
    std::string text;
    std::uint32_t leftOut = 0;
};

void LogGenerated(ProcessingLog& log, std::uint32_t leftOut) {
    if (leftOut == 0) {
        log.AppendLine(MAP_GENERATED_TEXT.text);
        return;
    }
    std::u16string count = u"(";
    count += MAP_LEFT_OUT_TEXT;
    count += CellText().Number(leftOut).View();
    count += u')';
    log.JoinParts(MAP_GENERATED_TEXT.text, count);
}

std::u16string Decimal(std::size_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string WrittenFilesText(std::u16string_view folder,
                                const std::vector<std::u16string>& files,
                                std::uint32_t addressCount) {
    std::u16string text = u"Written to ";
    text += folder;
    text += u"/";
    if (!files.empty()) text += files.front();
    if (files.size() <= 1) {
        text += u": one file";
    } else {
        text += u": an index of " + Decimal(files.size() - 1) + u" parts, " + files[1] + u" to " +
                files.back();
    }
    text += u", " + Decimal(addressCount) + (addressCount == 1 ? u" address" : u" addresses");
    return text;
}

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
        LogWriteFailure(log, folder, context.compress, ENAMETOOLONG);
        return false;
    }
    const HeldFileSizeSignal fileSizeLimitFails;
    RemoveAbandonedStagedFiles(folder, MapFileSet::TEMPORARY_PREFIX);

    std::u16string address(SchemePrefix(tree.siteScheme()));
    address += tree.siteName();
    address += u'/';
    std::u16string siteAddress;
    if (!InternetCanonicalizeUrl(address, MAX_MAP_ADDRESS_LENGTH + 1, siteAddress)) {
        LogLeftOut(log, address, MAP_CANONICAL_TOO_LONG_TEXT, MAX_MAP_ADDRESS_LENGTH);
        LogWriteFailure(log, folder, context.compress, EINVAL);
        return false;
    }
    MapFileSet files(folder, siteAddress, context.limits, context.compress);
    MapEntries entries(files, log);
    UrlEntry site;
    site.changeFrequency = tree.siteChangeFrequency();
    site.priority = 1.0f;
    bool added = false;
    bool written = entries.Add(siteAddress, site, added);

    tree.ClearVisited();
    std::uint32_t pagesWritten = 0;
    std::uint32_t page = 0;
    while (written && tree.NextMapPage(page)) {
        (void)tree.SetVisited(page, true);
        const PageInfo& info = tree.page(page);
        // A checked directory checks its pages whatever became of them.
        if (info.state() != PageState::REACHED) continue;
        if (!tree.BuildUrl(page, address)) {
            entries.LeaveOut(tree.item(page).name, MAP_ADDRESS_TOO_LONG_TEXT,
                             SiteTree::MAX_PATH_LENGTH);
            continue;
        }
        if (info.flags & page_flag::DIRECTORY_ADDRESS) {
            // The site's own entry already names the top directory.
            if (tree.item(page).parent == tree.root()) continue;
            address.resize(address.size() - tree.item(page).name.size());
        }
        UrlEntry entry;
        entry.hasDate = context.addLastModification && info.hasDate == 1;
        entry.year = info.year;
        entry.month = info.month;
        entry.day = info.day;
        entry.changeFrequency = info.changeFrequency;
        entry.priority = info.priority;
        written = entries.Add(address, entry, added);
        if (added) ++pagesWritten;
        if (added && context.showPageCounter) {
            context.showPageCounter(pagesWritten, tree.pageCount());
        }
    }
    if (!written || !files.Commit()) {
        LogWriteFailure(log, folder, context.compress, files.ErrorCode());
        return false;
    }
    context.writtenFiles = files.FileNames();
    LogGenerated(log, entries.LeftOut());
    log.AppendLine(WrittenFilesText(folder, context.writtenFiles, pagesWritten + 1));
    return true;
}

}  // namespace bw
