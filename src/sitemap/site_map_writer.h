#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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
    // The folder the folder choice starts in.
    std::u16string startDirectory;
    // Asks the user where the map goes: folder holds the folder to start in and, on true,
    // the chosen folder without a trailing separator. False: the user cancelled.
    std::function<bool(std::u16string& folder, std::u16string_view title)> chooseFolder;
    // The source panel's page counter: pages written so far, pages in the tree.
    std::function<void(std::uint32_t written, std::uint32_t total)> showPageCounter;
    MapLimits limits;
};

// The longest folder (UTF-8 bytes) that can take the map file.
inline constexpr std::size_t MAX_MAP_FOLDER_BYTES =
    FileAccess::MAX_DIRECTORY_AND_NAME_BYTES - MapFileSet::MAP_FILE_NAME.size();

// Writes "sitemap.xml" (Sitemap protocol 0.9, UTF-8, CR LF line ends) into a folder the user
// chooses: the site's own entry, then every page in the map in NextMapPage order; a page
// whose address has no canonical form, or that redirects, is left out. A map beyond the limits
// becomes an index of "sitemap-N.xml" parts. Logs its start and its success (or the failure with
// its reason). Marks the pages it writes as visited. True when every file was written. False, with
// nothing replaced, when the tree has no pages (nothing asked or logged), the user cancels (nothing
// logged) or a write fails.
[[nodiscard]] bool GenerateSiteMap(SiteMapContext& context);

}  // namespace bw
