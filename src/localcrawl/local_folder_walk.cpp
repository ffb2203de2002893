#include "localcrawl/local_folder_walk.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "content/file_extension.h"
#include "crawl/crawl_control.h"
#include "localcrawl/local_names.h"
#include "localcrawl/local_site_folder.h"
#include "platform/files/format_system_error.h"
#include "platform/files/real_path.h"
#include "reporting/processing_log.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

class FolderWalk {
  public:
    FolderWalk(const LocalSiteFolder& site, SiteTree& tree, ProcessingLog& log,
               CrawlControl& control)
        : site(site), tree(tree), log(log), control(control), searchPath(site.path) {}

    bool Run(int& errorCode) {
        FolderFrame& top = frames.emplace_back();
        top.directoryItem = tree.root();
        if (!top.listing.Open(site.path)) {
            errorCode = top.listing.ErrorCode();
            return false;
        }
        std::string name;
        FileKind listedKind = FileKind::OTHER;
        while (!frames.empty() && !control.StopRequested()) {
            if (frames.back().listing.Next(name, listedKind)) {
                AddEntry(name, listedKind);
            } else {
                FinishFolder();
            }
            control.Breathe();
        }
        return true;
    }

  private:
    void AddEntry(const std::string& name, FileKind listedKind) {
        std::u16string itemName;
        AppendTreeName(name, itemName);
        // A plain file needs no closer look: most are not pages, and a page is dated from
        // its own file when it is read.
        if (listedKind == FileKind::REGULAR_FILE) {
            if (IsPageFileName(itemName)) AddPage(itemName);
            return;
        }
        FolderFrame& frame = frames.back();
        FileStatus status;
        if (!frame.listing.Status(name, false, status)) return;  // gone since it was listed
        const bool isLink = status.kind == FileKind::SYMBOLIC_LINK;
        int errorCode = 0;
        if (isLink && !FollowLink(name, status, errorCode)) {
            // Named like a page, it is one the image cannot give.
            if (IsPageFileName(itemName)) LogUnfollowable(name, errorCode);
            return;
        }
        if (status.kind == FileKind::FOLDER) {
            if (!IsOnCurrentPath(status.identity)) AddFolder(name, itemName, isLink, status);
        } else if (IsPageFileName(itemName)) {
            AddPage(itemName);
        }
    }

    // Replaces the link's status by its target's. False when the target is outside the site
    // folder (errorCode 0) or cannot be reached (errorCode the system's code).
    bool FollowLink(const std::string& name, FileStatus& status, int& errorCode) {
        std::string resolved;
        if (!ResolveRealPath(JoinLocalPath(searchPath, name), resolved)) {
            errorCode = errno;
            return false;
        }
        if (!IsWithinFolder(site.realPath, resolved)) return false;
        if (!frames.back().listing.Status(name, true, status)) {
            errorCode = frames.back().listing.ErrorCode();
            return false;
        }
        return true;
    }

    bool IsOnCurrentPath(const FileIdentity& identity) const {
        return std::any_of(frames.begin(), frames.end(), [&](const FolderFrame& frame) {
            return frame.listing.Own().identity == identity;
        });
    }

    void AddFolder(const std::string& name, std::u16string_view itemName, bool isLink,
                   const FileStatus& status) {
        std::uint32_t branch = 0;
        if (!Add(itemName, ItemImage::IMAGE_BRANCH, ItemKind::BRANCH, PageState::NONE,
                 status.lastWriteTime, branch)) {
            return;
        }
        FolderListing listing;
        if (!listing.OpenChild(frames.back().listing, name, isLink)) {
            LogUnlistable(JoinLocalPath(searchPath, name), listing.ErrorCode());
            return;
        }
        const std::size_t pathLength = searchPath.size();
        searchPath = JoinLocalPath(searchPath, name);
        FolderFrame& frame = frames.emplace_back();
        frame.directoryItem = branch;
        frame.listing = std::move(listing);
        frame.nameLength = searchPath.size() - pathLength;
    }

    // Its time comes from its file when the page is read.
    void AddPage(std::u16string_view itemName) {
        std::uint32_t page = 0;
        // A listed name is never empty, so the page is always added.
        (void)Add(itemName, ItemImage::IMAGE_PAGE_LISTED, ItemKind::PAGE, PageState::LISTED, 0,
                  page);
    }

    bool Add(std::u16string_view itemName, ItemImage image, ItemKind kind, PageState state,
             std::uint64_t fileTime, std::uint32_t& index) {
        FolderFrame& frame = frames.back();
        if (!tree.AddItem({.name = itemName,
                           .parent = frame.directoryItem,
                           .after = frame.lastAdded,
                           .kind = kind,
                           .state = state,
                           .image = image},
                          index)) {
            return false;
        }
        tree.page(index).fileTime = fileTime;
        frame.lastAdded = index;
        return true;
    }

    void FinishFolder() {
        FolderFrame& frame = frames.back();
        if (frame.listing.ErrorCode() != 0) LogUnlistable(searchPath, frame.listing.ErrorCode());
        const std::uint32_t finished = frame.directoryItem;
        searchPath.resize(searchPath.size() - frame.nameLength);
        frames.pop_back();
        if (!frames.empty()) frames.back().lastAdded = finished;
    }

    // A folder whose listing could not be had or read to its end.
    void LogUnlistable(const std::string& folderPath, int code) {
        std::u16string errorText;
        FormatSystemError(code, errorText);
        log.LogFailure(ShownPath(folderPath), errorText);
    }

    // A link of the folder being listed that leads out of the site folder (code 0) or nowhere.
    void LogUnfollowable(const std::string& name, int code) {
        std::u16string reason(OUTSIDE_SITE_FOLDER_TEXT);
        if (code != 0) FormatSystemError(code, reason);
        log.LogFailure(ShownPath(JoinLocalPath(searchPath, name)), reason);
    }

    // A path below the site folder as the log shows it: the folder as typed, then the tree
    // names below it.
    std::u16string ShownPath(std::string_view path) const {
        std::string_view below = path.substr(site.path.size());
        if (below.starts_with('/')) below.remove_prefix(1);
        std::u16string shown = site.text;
        if (below.empty()) return shown;
        std::u16string names;
        AppendTreeName(below, names);
        AppendLocalName(shown, names);
        return shown;
    }

    const LocalSiteFolder& site;
    SiteTree& tree;
    ProcessingLog& log;
    CrawlControl& control;
    std::vector<FolderFrame> frames;
    std::string searchPath;  // the site folder and the names of the open sub-folders
};

}  // namespace

bool ListLocalFolder(const LocalSiteFolder& site, SiteTree& tree, ProcessingLog& log,
                     CrawlControl& control, int& errorCode) {
    return FolderWalk(site, tree, log, control).Run(errorCode);
}

}  // namespace bw
