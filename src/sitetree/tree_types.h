#pragma once

#include <cstdint>
#include <string_view>

namespace bw {

class SiteTree;

enum class ItemKind : std::uint8_t { SITE = 1, BRANCH = 2, PAGE = 3 };

// The scheme the site is served with; every address of the tree carries it.
enum class SiteScheme : std::uint8_t { HTTP, HTTPS };

// "http://" or "https://".
[[nodiscard]] constexpr std::u16string_view SchemePrefix(SiteScheme scheme) {
    return scheme == SiteScheme::HTTPS ? std::u16string_view(u"https://")
                                       : std::u16string_view(u"http://");
}

// How far a page has been reached; sites and branches start at NONE and become REACHED
// when one of their child pages is confirmed. A BLOCKED page is one the site's robots.txt
// keeps crawlers from: it is never read. A REDIRECTED page answered with a redirect: it is
// shown with its target and never written to the map. GONE: a page of the project's earlier
// crawl that the last crawl no longer found, kept in the tree (out of the map) to be seen.
enum class PageState : std::uint8_t {
    NONE = 0,
    UNREACHED = 1,
    REACHED = 2,
    LISTED = 3,
    BLOCKED = 4,
    REDIRECTED = 5,
    GONE = 6
};

// Why a page that was read is left out of the map by default (the user may still check it).
enum class MapExclusion : std::uint8_t {
    NONE = 0,
    NOINDEX = 1,    // its robots directives say noindex
    CANONICAL = 2,  // it names another address of the site as its canonical one
    RULE = 3,       // one of the user's exclusion rules matches it
};

// What a page's reply said its content is (its media type), as far as the crawl tells pages
// apart; UNKNOWN where no reply said (a listing's file, a page not read).
enum class ContentKind : std::uint8_t {
    UNKNOWN = 0,
    HTML = 1,   // text/html
    XHTML = 2,  // application/xhtml+xml
    OTHER = 3,  // any other media type
};

// The bits of PageInfo::flags.
namespace page_flag {
inline constexpr std::uint8_t NOINDEX = 1;   // its robots directives say noindex
inline constexpr std::uint8_t NOFOLLOW = 2;  // its robots directives say nofollow
// The map names the page by its directory's address (an index file as "/docs/").
inline constexpr std::uint8_t DIRECTORY_ADDRESS = 4;
}  // namespace page_flag

enum class ChangeFrequency : std::uint8_t {
    NOT_SET = 0,
    ALWAYS = 1,
    HOURLY = 2,
    DAILY = 3,
    WEEKLY = 4,
    MONTHLY = 5,
    YEARLY = 6,
    NEVER = 7
};

// Positions in the tree view's image list.
enum class ItemImage : std::uint16_t {
    IMAGE_SITE = 0,
    IMAGE_BRANCH = 1,
    IMAGE_PAGE_REACHED = 2,
    IMAGE_PAGE_UNREACHED = 3,
    IMAGE_PAGE_LISTED = 4,
    IMAGE_PAGE_REDIRECTED = 5
};

// The panel edits that ApplyToBranch spreads over a branch.
enum class EditKind : std::uint8_t { CHECK = 1, CHANGE_FREQUENCY = 2, PRIORITY = 3 };

// The map settings of an item that the user chose (PageInfo::userChoices, as bits), as
// opposed to those a crawl gave it: a crawl run again keeps these.
enum UserChoice : std::uint8_t {
    CHOSE_IN_MAP = 1,            // inMap
    CHOSE_CHANGE_FREQUENCY = 2,  // changeFrequency
    CHOSE_PRIORITY = 4,          // priority
};

// Opaque handle of an item's node in the attached mirror; 0 when not mirrored.
using MirrorNode = std::uintptr_t;

// The record every item carries. kind, visited and state are read here and changed only
// through SiteTree (its walks keep indexes over them); every other field is free to write
// through SiteTree::page().
class PageInfo {
  public:
    ItemKind kind() const { return kind_; }
    // 1 once a crawl has processed the page; the map writer reuses it as its progress mark.
    std::uint8_t visited() const { return visited_; }
    PageState state() const { return state_; }

    std::int32_t innerLinks = 0;
    std::int32_t innerNofollowLinks = 0;
    std::int32_t outerLinks = 0;
    std::int32_t outerNofollowLinks = 0;
    std::uint8_t hasDate = 0;  // 1 when day, month and year hold the last modification date
    std::uint8_t day = 0;      // 1-31
    std::uint8_t month = 0;    // 1-12
    std::uint8_t isNew = 0;    // 1: the last crawl found the page, the project's earlier one not
    std::uint16_t year = 0;
    ChangeFrequency changeFrequency = ChangeFrequency::NOT_SET;
    std::uint8_t userChoices = 0;  // UserChoice bits: the settings the user set (ApplyToBranch)
    float priority = 0.0f;         // 0.00 to 1.00 in hundredths
    // Placed where the alignment of fileTime leaves room, so that they cost no space.
    std::uint16_t statusCode = 0;  // the HTTP status it answered with; 0 when none is known
    std::uint8_t flags = 0;        // page_flag bits
    MapExclusion exclusion = MapExclusion::NONE;
    std::uint64_t fileTime = 0;  // 100 ns units since 1601-01-01 UTC, from a listing
    std::uint32_t fileSize = 0;  // bytes reported by an FTP listing (low 32 bits)
    ContentKind content = ContentKind::UNKNOWN;  // in the room left before kind_

  private:
    friend class SiteTree;
    ItemKind kind_ = ItemKind::PAGE;
    std::uint8_t visited_ = 0;
    PageState state_ = PageState::NONE;
};

// One item of the tree, read through SiteTree::item(). Indexes are 1-based, 0 = none, and
// stay valid for the life of the tree (until Reset). The name is stored by the tree and
// stays valid until Reset. firstChild counts only when hasChildren is 1, nextSibling only
// when hasNextSibling is 1.
struct TreeItem {
    std::u16string_view name;  // host for the SITE item, one path segment otherwise; never empty
    std::uint32_t index = 0;
    MirrorNode node = 0;
    std::uint32_t parent = 0;  // 0 only for the SITE item
    std::uint32_t firstChild = 0;
    std::uint8_t hasChildren = 0;
    std::uint32_t prevSibling = 0;  // 0 for a first child
    std::uint32_t nextSibling = 0;
    std::uint8_t hasNextSibling = 0;
    ItemImage image = ItemImage::IMAGE_SITE;
    ItemImage selectedImage = ItemImage::IMAGE_SITE;  // always equal to image
    std::uint8_t inMap = 0;  // the page goes into the map; on SITE and BRANCH the check box only
    std::uint8_t mark = 0;   // scratch mark of one pass (FTP listing, Sort)
    PageInfo page;
};

}  // namespace bw
