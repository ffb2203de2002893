#pragma once

#include <cstdint>
#include <string>

#include "content/link_targets.h"
#include "platform/files/file_access.h"

namespace bw {

class ExclusionRules;
class RobotsRules;
struct CrawlEnvironment;
struct LocalSiteFolder;

// What decides, besides the files, how the pages of a local crawl go into the tree and map.
struct LocalPageRules {
    const RobotsRules& robots;
    // The user's exclusion rules.
    const ExclusionRules& exclusions;
    // A folder's index file is named in the map by the folder's address.
    bool indexFileAsDirectory = false;
};

// What reading one page after another reuses: the file (with its read buffer), the
// decoded text, and the page's address and paths.
struct PageReadingBuffers {
    FileAccess file;
    std::u16string text;
    std::u16string address;
    std::u16string folderPart;
    std::u16string ownName;
    std::u16string fullPath;
};

// Reads one page of a local crawl: shows its address; a page that a "do not crawl" rule of
// rules.exclusions matches (BlockExcludedPage), or that rules.robots disallows
// (BlockDisallowedPage), is blocked and not opened; any other has its file opened within the site
// folder and at most MAX_PAGE_BYTES of it read, decoded slice by slice so that the file's
// bytes and the text are not both held whole; it is dated with the UTC day of the file's last
// write, has its links extracted (COUNT_LINKS, into links), is confirmed weekly at priority
// 0.5 and gets its directives and the "leave out of the map" rules applied (ApplyPageDirectives,
// ApplyMapExclusionRules); with rules.indexFileAsDirectory a
// folder's first index file of index.html, index.htm and index.php is flagged
// DIRECTORY_ADDRESS. Logged as "File Parsing" with the full path once read, with what was not: the
// bytes past the limit, the links the tree refused as too long; or with the reason the file could
// not be read. Whatever happens the page counts as processed and is marked visited.
// systemErrorText receives the error text of a failed open; buffers are scratch, their
// content after the call is of no use.
void ReadLocalPage(const CrawlEnvironment& env, LinkTargets links, const LocalPageRules& rules,
                   const LocalSiteFolder& site, std::uint32_t page, PageReadingBuffers& buffers,
                   std::u16string& systemErrorText);

}  // namespace bw
