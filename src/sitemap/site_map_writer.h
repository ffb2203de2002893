#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sitemap/map_file_set.h"

namespace bw {

class ProcessingLog;
class SiteTree;

// What the map writer needs from the program around it.
struct SiteMapContext {
    SiteMapContext(SiteTree& tree, ProcessingLog& log) : tree(tree), log(log) {}

    SiteTree& tree;
    ProcessingLog& log;
    // Write the last modification date of every page that has one.
    bool addLastModification = false;
    // Write the files gzip-compressed, as "sitemap.xml.gz" (and "sitemap-N.xml.gz").
    bool compress = false;
    // The folder the folder choice starts in.
    std::u16string startDirectory;
    // Asks the user where the map goes: folder holds the folder to start in and, on true,
    // the chosen folder without a trailing separator. False: the user cancelled.
    std::function<bool(std::u16string& folder, std::u16string_view title)> chooseFolder;
    // The source panel's page counter: pages written so far, pages in the tree.
    std::function<void(std::uint32_t written, std::uint32_t total)> showPageCounter;
    MapLimits limits;
    // Filled by a successful GenerateSiteMap: the names of the files written into the folder,
    // the map's own first.
    std::vector<std::u16string> writtenFiles;
};

// The longest folder (UTF-8 bytes) that can take the map's files (the longest name it
// creates there is that of a temporary file).
inline constexpr std::size_t MAX_MAP_FOLDER_BYTES =
    FileAccess::MAX_DIRECTORY_AND_NAME_BYTES - MapFileSet::TEMPORARY_NAME_BYTES;

// The longest address a map holds, as the protocol limits it.
inline constexpr std::size_t MAX_MAP_ADDRESS_LENGTH = 2048;

// Writes "sitemap.xml" (Sitemap protocol 0.9, UTF-8, CR LF line ends; gzip-compressed as
// "sitemap.xml.gz" when asked) into a folder the user chooses: the site's own entry, then every
// REACHED page in the map in NextMapPage order (a page that was never read, failed, was
// blocked or redirects is never written, even when checked), each at its canonical address
// with the site's scheme, which holds only
// ASCII address characters whatever the page's name holds; a page flagged DIRECTORY_ADDRESS is
// written as its directory's address ending in '/' (under the site's own entry: not again). A
// page whose address is longer than the tree builds, or whose canonical address is longer than
// MAX_MAP_ADDRESS_LENGTH, is left out with a log line that says why, and the success line counts
// the pages left out. A map beyond the limits becomes an index of "sitemap-N.xml" parts
// (MapFileSet: the order of the renames). Before writing, the temporary files that an earlier,
// killed write left in the folder are removed. Logs its start and its success, or the failure
// with the system's reason; a write past the process's file-size limit fails like a full disk.
// Marks the pages it writes as visited. True when every file was written. False, with nothing
// replaced, when the tree has no pages (nothing asked or logged), the user cancels (nothing
// logged) or a write fails. After "sitemap.xml" was written, says so in the log: where, and
// whether it is one file or an index with its parts, and how many addresses.
[[nodiscard]] bool GenerateSiteMap(SiteMapContext& context);

// That entry, of the names of the files written (the map's own first, then its parts):
// "Written to <folder>/sitemap.xml: one file, 7 addresses", or "...: an index of 3 parts,
// sitemap-1.xml to sitemap-3.xml, 120001 addresses".
[[nodiscard]] std::u16string WrittenFilesText(std::u16string_view folder,
                                              const std::vector<std::u16string>& files,
                                              std::uint32_t addressCount);

}  // namespace bw
