#include "crawl/crawl_report.h"

#include <string>

#include "reporting/format_duration.h"
#include "reporting/processing_log.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

constexpr std::u16string_view STOPPED_TEXT =
    u"Stopped by the user: the pages found so far are kept";
constexpr std::u16string_view NOTHING_FOUND_TEXT =
    u"Nothing found: no page of the site could be found, so there is no map to generate";

void AppendCount(std::u16string& text, std::uint32_t count, std::u16string_view what) {
    const std::string digits = std::to_string(count);
    text.append(digits.begin(), digits.end());
    text += u' ';
    text += what;
}

}  // namespace

CrawlCounts CountCrawledPages(const SiteTree& tree) {
    CrawlCounts counts;
    for (std::uint32_t index = 1; index <= tree.count(); ++index) {
        const TreeItem& item = tree.item(index);
        if (item.page.kind() != ItemKind::PAGE) continue;
        ++counts.found;
        const PageState state = item.page.state();
        if (state == PageState::REACHED) {
            ++counts.reached;
            // The map writer writes only pages that were read.
            if (item.inMap != 0) ++counts.inMap;
        } else if (state == PageState::BLOCKED) {
            ++counts.blocked;
        } else if (item.page.visited() != 0) {
            ++counts.failed;
        }
    }
    return counts;
}

std::u16string SiteNameFailureText(std::u16string_view host) {
    if (host.empty()) return u"The address names no host";
    const std::string minimum = std::to_string(SiteTree::MIN_SITE_NAME_LENGTH);
    return u"A site's host name needs at least " + std::u16string(minimum.begin(), minimum.end()) +
           u" characters";
}

void LogCrawlEnd(ProcessingLog& log, const SiteTree& tree, bool stopped,
                 std::uint64_t elapsedMilliseconds) {
    if (stopped) (void)log.AppendLine(STOPPED_TEXT);
    const CrawlCounts counts = CountCrawledPages(tree);
    if (counts.found == 0) (void)log.AppendLine(NOTHING_FOUND_TEXT);
    std::u16string summary = u"Summary: ";
    AppendCount(summary, counts.found, counts.found == 1 ? u"page found, " : u"pages found, ");
    AppendCount(summary, counts.reached, u"reached, ");
    AppendCount(summary, counts.failed, u"failed, ");
    if (counts.blocked != 0) AppendCount(summary, counts.blocked, u"blocked, ");
    AppendCount(summary, counts.inMap, u"in the map; ");
    summary += FormatDuration(elapsedMilliseconds);
    (void)log.AppendLine(summary);
}

}  // namespace bw
