// Page bytes as a server may send them, decoded as a crawl decodes them and scanned for links
// twice: as a page of its own site (COUNT_LINKS), and as a start page read for a site of
// another host (FILE_LINKS). Links must land under the site alone, with the tree in order;
// a page that never names the other host files nothing for it. Once more behind a comment
// that cannot close (every '-' of the text made a space): then nothing is filed or counted.
#include <cstdint>
#include <string>
#include <string_view>

#include "content/host_of_address.h"
#include "content/link_extraction.h"
#include "content/link_scan.h"
#include "content/page_decoding.h"
#include "fuzz_support.h"
#include "reporting/progress_figures.h"
#include "sitetree/compare_names.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

constexpr std::u16string_view PAGE_ADDRESS = u"http://www.example.test/dir/page.html";
constexpr std::u16string_view OTHER_HOST = u"other.test";

// The parent's children are linked back to it and in sibling order.
void CheckSiblings(const SiteTree& tree, std::uint32_t parent) {
    if (!tree.item(parent).hasChildren) return;
    std::uint32_t previous = 0;
    for (std::uint32_t k = tree.item(parent).firstChild;; k = tree.item(k).nextSibling) {
        const TreeItem& item = tree.item(k);
        BW_FUZZ_CHECK(item.parent == parent && item.prevSibling == previous);
        if (previous != 0) {
            const bool previousIsPage = tree.item(previous).page.kind() == ItemKind::PAGE;
            const bool isPage = item.page.kind() == ItemKind::PAGE;
            BW_FUZZ_CHECK(!previousIsPage || isPage);
            if (previousIsPage == isPage)
                BW_FUZZ_CHECK(CompareNames(tree.item(previous).name, item.name) <= 0);
        }
        if (!item.hasNextSibling) return;
        previous = k;
    }
}

void CheckTree(const SiteTree& tree, std::u16string_view host) {
    BW_FUZZ_CHECK(tree.siteName() == host);
    for (std::uint32_t i = 1; i <= tree.count(); ++i) {
        CheckSiblings(tree, i);
        std::u16string url;
        std::u16string urlHost;
        if (i != tree.root() && tree.BuildUrl(i, url) && HostOfAddress(url, urlHost))
            BW_FUZZ_CHECK(urlHost == host);
    }
}

bool NamesOtherHost(std::u16string_view text) {
    // Escapes and character references could spell the host without its letters.
    if (text.find_first_of(u"%&\\") != std::u16string_view::npos) return true;
    for (std::size_t at = 0; at + OTHER_HOST.size() <= text.size(); ++at) {
        bool equal = true;
        for (std::size_t i = 0; i < OTHER_HOST.size() && equal; ++i) {
            const char16_t c = text[at + i];
            equal = (c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c) == OTHER_HOST[i];
        }
        if (equal) return true;
    }
    return false;
}

// A tree of the page's own site that holds the page, the text of that page scanned into it.
struct OwnPageScan {
    explicit OwnPageScan(std::u16string_view text) {
        BW_FUZZ_CHECK(tree.CreateSite(u"www.example.test", false));
        const FilingResult filing = tree.AddAddress(PAGE_ADDRESS, AddressOrigin::FROM_SERVER);
        BW_FUZZ_CHECK(filing.filed());
        page = filing.page;
        itemsBefore = tree.count();
        ExtractLinks({tree, figures, scan}, page, PAGE_ADDRESS, text, LinkMode::COUNT_LINKS);
    }

    SiteTree tree;
    ProgressFigures figures;
    LinkScan scan;
    std::uint32_t page = 0;
    std::uint32_t itemsBefore = 0;
};

void ScanAsOwnPage(std::u16string_view text) {
    const OwnPageScan scanned(text);
    CheckTree(scanned.tree, u"www.example.test");
    const PageInfo& info = scanned.tree.page(scanned.page);
    BW_FUZZ_CHECK(info.innerLinks >= 0 && info.outerLinks >= 0);
    BW_FUZZ_CHECK(info.innerNofollowLinks >= 0 && info.outerNofollowLinks >= 0);
    // New pages are counted once each, and the page itself is not new.
    BW_FUZZ_CHECK(static_cast<std::uint32_t>(info.innerLinks + info.innerNofollowLinks) <
                  scanned.tree.pageCount());
    // A canonical address is an absolute address of the web.
    const std::u16string& canonical = scanned.scan.directives.canonical;
    BW_FUZZ_CHECK(canonical.empty() || canonical.starts_with(u"http://") ||
                  canonical.starts_with(u"https://"));
}

// Behind a robots nofollow the page's links are counted, and nothing is filed.
void ScanUnfollowed(std::u16string_view text) {
    const OwnPageScan scanned(u"<meta name=\"robots\" content=\"nofollow\">" +
                              std::u16string(text));
    BW_FUZZ_CHECK(scanned.scan.directives.nofollow);
    BW_FUZZ_CHECK(scanned.tree.count() == scanned.itemsBefore);
}

void ScanForOtherSite(std::u16string_view text) {
    SiteTree tree;
    ProgressFigures figures;
    LinkScan scan;
    BW_FUZZ_CHECK(tree.CreateSite(OTHER_HOST, false));
    ExtractLinks({tree, figures, scan}, 0, PAGE_ADDRESS, text, LinkMode::FILE_LINKS);
    CheckTree(tree, OTHER_HOST);
    if (!NamesOtherHost(text)) BW_FUZZ_CHECK(tree.count() == 1);
}

// Without its '-' the text cannot close a comment opened before it.
void ScanBehindComment(std::u16string_view text) {
    std::u16string hidden = u"<!-- ";
    for (const char16_t c : text) hidden += c == u'-' ? u' ' : c;
    const OwnPageScan scanned(hidden);
    BW_FUZZ_CHECK(scanned.tree.count() == scanned.itemsBefore);
    const PageInfo& info = scanned.tree.page(scanned.page);
    BW_FUZZ_CHECK(info.innerLinks == 0 && info.innerNofollowLinks == 0);
    BW_FUZZ_CHECK(info.outerLinks == 0 && info.outerNofollowLinks == 0);
    BW_FUZZ_CHECK(scanned.scan.repeatedInnerCount == 0 &&
                  scanned.scan.repeatedInnerNofollowCount == 0);
}

}  // namespace
}  // namespace bw

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    if (!bw::DecodePageText(bw::fuzz::AsBytes(data, size), {}, text)) return 0;
    bw::ScanAsOwnPage(text);
    bw::ScanForOtherSite(text);
    bw::ScanBehindComment(text);
    bw::ScanUnfollowed(text);
    return 0;
}
