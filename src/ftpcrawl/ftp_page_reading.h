#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/link_targets.h"
#include "ftpcrawl/ftp_connection.h"

namespace bw {

class ExclusionRules;
struct CrawlEnvironment;

// What reading one page after another reuses.
struct FtpPageBuffers {
    std::u16string address;
    std::u16string ftpPath;
    std::vector<std::string> names;  // of the path, from the server's root, as the server's bytes
    std::string content;
    std::u16string text;
};

// Reads one page of an FTP crawl: shows its address; a page that a "do not crawl" rule of
// exclusions matches is blocked (BlockExcludedPage), counted as processed and not downloaded
// (DONE). Any other page has its file (BuildFtpPath: from
// the server's root, each name read back to its bytes) to the end, whatever size was listed,
// as one step (FtpConnection::RunStep) logged as "Internet FTP Open File" and "Internet FTP
// Read File" with the path (a failure before the server sent the file's data fails the open,
// a later one the read; the read's entry notes the links the tree refused as too long). A
// downloaded page is dated with the UTC day of its listed time, else of the server's
// modification time (MDTM), else not at all, analysed (AnalysePageFile) and, once confirmed,
// held to the "leave out of the map" rules (ApplyMapExclusionRules). A page that could
// not be downloaded stays as it was. Either way it counts as processed and is marked visited,
// unless the step was stopped or the connection lost (the answer says which): then the page
// is left as it was, unvisited.
[[nodiscard]] FtpStepEnd ReadFtpPage(const CrawlEnvironment& env, LinkTargets links,
                                     const ExclusionRules& exclusions, FtpConnection& connection,
                                     std::uint32_t page, FtpPageBuffers& buffers);

}  // namespace bw
