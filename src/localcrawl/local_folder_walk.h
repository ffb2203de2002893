#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/files/folder_listing.h"

namespace bw {

class CrawlControl;
class ProcessingLog;
class SiteTree;
struct LocalSiteFolder;

// One open folder listing of the walk; frame 0 lists the site folder.
struct FolderFrame {
    std::uint32_t directoryItem = 0;  // the SITE item at level 0, a BRANCH below
    std::uint32_t lastAdded = 0;      // the item added last under it; 0 before the first
    FolderListing listing;
    std::size_t nameLength = 0;  // bytes its separator and name add to the search path
};

// Lists the site folder and every folder below it, depth first, into tree under its SITE
// item, unmirrored and in listing order: every folder a BRANCH with the last write time of
// its entry, every page file a LISTED PAGE (dated when it is read); other files are
// skipped. Items are named by the tree names of the entries (AppendTreeName). Only the
// listings on the current path are open. A symbolic link is followed when it leads to a
// file or folder within the site folder, and skipped when it leads outside it, to a folder
// already on the current path, or nowhere; one named like a page that leads outside or
// nowhere is logged as failed (its path, why). A sub-folder that cannot be listed stays
// empty and is logged as failed (folder path, system error text) under the selected stage;
// paths are logged as the site folder's text and tree names. control breathes at every
// entry; once it asks to stop, the walk ends with what it has listed. False, nothing added,
// when the site folder itself cannot be listed: errorCode the system's code.
[[nodiscard]] bool ListLocalFolder(const LocalSiteFolder& site, SiteTree& tree, ProcessingLog& log,
                                   CrawlControl& control, int& errorCode);

}  // namespace bw
