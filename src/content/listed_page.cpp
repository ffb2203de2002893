#include "content/listed_page.h"

#include "content/link_extraction.h"
#include "content/page_decoding.h"
#include "reporting/crawl_progress.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

constexpr float DEFAULT_PRIORITY = 0.5f;

}  // namespace

bool ShowListedPagesProgress(LinkTargets links) {
    if (!links.progress.Show()) return false;
    const std::uint32_t pageCount = links.tree.pageCount();
    links.progress.SetInnerSiteCount(pageCount - 1);
    links.progress.CountInnerLink(1);
    *links.listedLinkAllowance = pageCount;
    links.progress.SetSiteTotal(pageCount);
    return true;
}

void AnalysePageFile(LinkTargets links, std::uint32_t page, std::u16string_view address,
                     std::string_view bytes, std::u16string& text) {
    if (!DecodePageText(bytes, {}, text)) return;
    (void)ExtractLinks(links, page, address, text, LinkMode::COUNT_LINKS);
    PageInfo& info = links.tree.page(page);
    info.changeFrequency = ChangeFrequency::WEEKLY;
    info.priority = DEFAULT_PRIORITY;
    (void)links.tree.ConfirmPage(page);
}

void FinishListedPage(LinkTargets links, std::uint32_t page) {
    links.progress.SetSitePosition(links.tree.CountProcessedPage());
    (void)links.tree.SetVisited(page, true);
}

}  // namespace bw
