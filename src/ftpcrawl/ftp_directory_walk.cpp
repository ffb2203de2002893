#include "ftpcrawl/ftp_directory_walk.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/file_extension.h"
#include "content/file_names.h"
#include "crawl/crawl_environment.h"
#include "ftpcrawl/ftp_connection.h"
#include "ftpcrawl/ftp_listing.h"
#include "ftpcrawl/ftp_listing_notes.h"
#include "platform/files/file_time.h"
#include "platform/services/clock.h"
#include "reporting/processing_log.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

constexpr std::u16string_view HTTP_PREFIX = u"http://";

// A directory on the walk's current path.
struct DirectoryFrame {
    std::uint32_t directory = 0;    // the SITE item for "/", else a BRANCH
    std::uint32_t lastChecked = 0;  // the child last looked at for a sub-directory; 0: none yet
    std::size_t pathLength = 0;     // of the shown path before this directory's name
};

FtpDateTime UtcNow() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return FtpDateTimeOfSeconds(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

std::uint64_t FileTimeOfEntry(const FtpListingEntry& entry) {
    if (entry.modifiedKnown == FtpTimeKnown::NONE) return 0;
    return FileTimeOf(SecondsSince1970(entry.modified), 0);
}

class FtpDirectoryWalk {
  public:
    FtpDirectoryWalk(const CrawlEnvironment& env, FtpConnection& connection,
                     std::uint32_t maxListedItems)
        : env(env),
          connection(connection),
          maxListedItems(maxListedItems),
          addressStart(HTTP_PREFIX.size() + env.tree.siteName().size()),
          now(UtcNow()),
          lastRebuild(ClockMilliseconds()) {}

    bool Run(FtpListingReply rootListing) {
        frames.push_back({env.tree.root()});
        std::optional<FtpListingReply> first(std::move(rootListing));
        if (!ListCurrent(first)) return false;
        while (!frames.empty() && !env.control.StopRequested()) {
            std::uint32_t next = 0;
            if (!itemCapReached && NextSubDirectory(next)) {
                Descend(next);
                std::optional<FtpListingReply> none;
                if (!ListCurrent(none)) return false;
            } else {
                Climb();
            }
            env.control.Breathe();
        }
        return true;
    }

  private:
    // Lists the directory of the last frame (with given, when it holds its listing already)
    // and files its entries; false when the connection was lost. A stopped listing files
    // nothing.
    bool ListCurrent(std::optional<FtpListingReply>& given) {
        FtpListingReply reply;
        const FtpStepEnd end = connection.RunStep([&] {
            // Selected anew for every attempt: a reconnect logs stages of its own.
            env.log.SelectStage(STAGE_FTP_CRAWL);
            if (given) {
                reply = std::move(*given);
                given.reset();
                return true;
            }
            if (connection.Session().ListDirectory(names, MAX_LISTING_BYTES + 1, reply)) {
                return true;
            }
            connection.LogFailure(ShownPath());
            return false;
        });
        if (end == FtpStepEnd::CONNECTION_LOST) return false;
        if (end == FtpStepEnd::DONE) FileListing(reply);
        return true;
    }

    void FileListing(const FtpListingReply& reply) {
        const FtpListingFormat format = reply.command == FtpListingCommand::MLSD
                                            ? FtpListingFormat::MLSD
                                            : FtpListingFormat::LIST;
        const FtpListing listing = ParseFtpListing(reply.bytes, format, now);
        CrawlOmissions omissions;
        omissions.maxAddressLength = SiteTree::MAX_PATH_LENGTH;
        omissions.itemCap = maxListedItems;
        std::uint32_t lastAdded = 0;
        std::u16string name;
        for (const FtpListingEntry& entry : listing.entries) {
            if (env.tree.count() >= maxListedItems) {
                itemCapReached = omissions.itemCapReached = true;
                break;
            }
            name.clear();
            AppendTreeName(entry.name, name);
            const bool isDirectory = entry.type == FtpEntryType::DIRECTORY;
            const bool isPage =
                (entry.type == FtpEntryType::FILE || entry.type == FtpEntryType::SYMBOLIC_LINK) &&
                IsPageFileName(name);
            if (!isDirectory && !isPage) continue;
            if (addressStart + path.size() + 1 + name.size() > SiteTree::MAX_PATH_LENGTH) {
                ++omissions.namesTooLong;
                continue;
            }
            const ItemImage image =
                isDirectory ? ItemImage::IMAGE_BRANCH : ItemImage::IMAGE_PAGE_LISTED;
            std::uint32_t added = 0;
            // Names in one listing are unique and never empty: every entry is added.
            if (!env.tree.AddItem({.name = name,
                                   .parent = frames.back().directory,
                                   .after = lastAdded,
                                   .kind = isDirectory ? ItemKind::BRANCH : ItemKind::PAGE,
                                   .state = isDirectory ? PageState::NONE : PageState::LISTED,
                                   .image = image},
                                  added)) {
                continue;
            }
            if (isPage) env.tree.page(added).fileTime = FileTimeOfEntry(entry);
            lastAdded = added;
        }
        env.log.LogStage(LOG_OK, ShownPath(), ListingNotes(listing, omissions));
    }

    // The next sub-directory of the last frame's directory in sibling (listing) order; its
    // children were all filed before the walk went below it, so each is looked at once.
    bool NextSubDirectory(std::uint32_t& next) {
        DirectoryFrame& frame = frames.back();
        const SiteTree& tree = env.tree;
        std::uint32_t child = 0;
        if (frame.lastChecked == 0) {
            const TreeItem& directory = tree.item(frame.directory);
            child = directory.hasChildren ? directory.firstChild : 0;
        } else {
            const TreeItem& checked = tree.item(frame.lastChecked);
            child = checked.hasNextSibling ? checked.nextSibling : 0;
        }
        while (child != 0) {
            frame.lastChecked = child;
            if (tree.page(child).kind() == ItemKind::BRANCH) {
                next = child;
                return true;
            }
            const TreeItem& item = tree.item(child);
            child = item.hasNextSibling ? item.nextSibling : 0;
        }
        return false;
    }

    void Descend(std::uint32_t branch) {
        const std::u16string_view name = env.tree.item(branch).name;
        frames.push_back({branch, 0, path.size()});
        // The listing's own bytes: its names hold no '/' or NUL, so every one reads back.
        (void)AppendFileName(name, names.emplace_back());
        path += u'/';
        path += name;
    }

    void Climb() {
        path.resize(frames.back().pathLength);
        frames.pop_back();
        if (!names.empty()) names.pop_back();
        const std::uint64_t time = ClockMilliseconds();
        if (time - lastRebuild >= LISTING_REBUILD_INTERVAL_MS) {
            // The view shows the listing as it grows; a failed check is reported by the
            // rebuild after sorting, which ends the crawl.
            (void)env.siteMap.Rebuild();
            lastRebuild = time;
        }
    }

    std::u16string_view ShownPath() const {
        return path.empty() ? std::u16string_view(u"/") : std::u16string_view(path);
    }

    const CrawlEnvironment& env;
    FtpConnection& connection;
    const std::uint32_t maxListedItems;
    const std::size_t addressStart;  // units of "http://" and the host before a page's path
    const FtpDateTime now;
    std::uint64_t lastRebuild;
    bool itemCapReached = false;
    std::vector<DirectoryFrame> frames;
    std::vector<std::string> names;  // of the directories below "/" on the path, as listed
    std::u16string path;             // those names, each after a "/"; empty for "/"
};

}  // namespace

bool ListFtpDirectories(const CrawlEnvironment& env, FtpConnection& connection,
                        FtpListingReply rootListing, std::uint32_t maxListedItems) {
    return FtpDirectoryWalk(env, connection, maxListedItems).Run(std::move(rootListing));
}

}  // namespace bw
