#include "content/listed_page.h"

#include "content/link_extraction.h"
#include "content/link_scan.h"
#include "content/page_decoding.h"
#include "content/page_rules.h"
#include "reporting/cell_text.h"
#include "reporting/crawl_progress.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

constexpr float DEFAULT_PRIORITY = 0.5f;
// A page is decoded in slices of this size, each let go once decoded.
constexpr std::size_t PAGE_SLICE_BYTES = 1 << 20;
// The decoded text of a larger page gives its room back once the page is read.
constexpr std::size_t KEPT_TEXT_UNITS = 1 << 20;

constexpr std::u16string_view LINKS_LEFT_OUT_TEXT = u" links left out as too long";

}  // namespace

void ShowListedPages(LinkTargets links) {
    const std::uint32_t pageCount = links.tree.pageCount();
    links.progress.SetInnerSiteCount(pageCount - 1);
    links.progress.CountInnerLink(1);
    *links.listedLinkAllowance = pageCount;
    links.progress.SetSiteTotal(pageCount);
}

PageFileReading AnalysePageFile(LinkTargets links, std::uint32_t page, std::u16string_view address,
                                std::string_view bytes, std::u16string& text,
                                const std::function<void(std::size_t done)>& release) {
    PageFileReading reading;
    const std::uint32_t refusedBefore = links.scan.refusedInnerLinks;
    const auto keepAll = [](std::size_t) {};
    if (DecodePageTextInSlices(bytes, {}, PAGE_SLICE_BYTES, text, release ? release : keepAll)) {
        ExtractLinks(links, page, address, text, LinkMode::COUNT_LINKS);
        PageInfo& info = links.tree.page(page);
        info.changeFrequency = ChangeFrequency::WEEKLY;
        info.priority = DEFAULT_PRIORITY;
        (void)links.tree.ConfirmPage(page);
        ApplyPageDirectives(links.tree, page, address, links.scan.directives);
        reading.confirmed = true;
    }
    if (text.capacity() > KEPT_TEXT_UNITS) std::u16string().swap(text);
    reading.linksLeftOut = links.scan.refusedInnerLinks - refusedBefore;
    return reading;
}

std::u16string LinksLeftOutNote(std::uint32_t count) {
    if (count == 0) return {};
    std::u16string note(CellText().Number(count).View());
    note += LINKS_LEFT_OUT_TEXT;
    return note;
}

void FinishListedPage(LinkTargets links, std::uint32_t page) {
    links.progress.SetSitePosition(links.tree.CountProcessedPage());
    (void)links.tree.SetVisited(page, true);
}

}  // namespace bw
