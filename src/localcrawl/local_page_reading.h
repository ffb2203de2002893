#pragma once

#include <cstdint>
#include <string>

#include "content/link_targets.h"
#include "platform/files/file_access.h"

namespace bw {

struct CrawlEnvironment;
struct LocalSiteFolder;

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

// Reads one page of a local crawl: shows its address, opens its file within the site folder
// and reads at most MAX_PAGE_BYTES of it, decoding it slice by slice so that the file's
// bytes and the text are not both held whole; dates it with the UTC day of the file's last
// write, extracts its links (COUNT_LINKS, into links) and confirms it weekly at priority
// 0.5. Logged as "File Parsing" with the full path once read, with what was not: the bytes
// past the limit, the links the tree refused as too long; or with the reason the file could
// not be read. Whatever happens the page counts as processed and is marked visited.
// systemErrorText receives the error text of a failed open; buffers are scratch, their
// content after the call is of no use.
void ReadLocalPage(const CrawlEnvironment& env, LinkTargets links, const LocalSiteFolder& site,
                   std::uint32_t page, PageReadingBuffers& buffers,
                   std::u16string& systemErrorText);

}  // namespace bw
