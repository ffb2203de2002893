#include "content/page_rules.h"

#include "content/ascii_text.h"
#include "content/exclusion_rules.h"
#include "content/file_extension.h"
#include "content/page_directives.h"
#include "content/robots_rules.h"
#include "content/utf8_text.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

bool EqualIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

// The canonical address names the page: its own address, or that of the directory whose index
// file it is. Names compare without regard to ASCII case, as the tree files them.
bool NamesPageItself(const SiteTree& tree, std::uint32_t page, std::u16string_view pageAddress,
                     std::u16string_view canonical) {
    if (EqualIgnoringAsciiCase(canonical, pageAddress)) return true;
    const std::u16string_view name = tree.item(page).name;
    if (!IsIndexFileName(name) || !pageAddress.ends_with(name)) return false;
    std::u16string_view directory = pageAddress.substr(0, pageAddress.size() - name.size());
    if (EqualIgnoringAsciiCase(canonical, directory)) return true;
    // The site's top directory may be named without its '/'.
    directory.remove_suffix(1);
    return tree.item(page).parent == tree.root() && EqualIgnoringAsciiCase(canonical, directory);
}

// The path of a page's address, from the site's top ("/docs/a.html"); false when the address
// is too short to be one of the site's.
bool PathOfAddress(const SiteTree& tree, std::u16string_view address, std::u16string_view& path) {
    const std::size_t pathStart = SchemePrefix(tree.siteScheme()).size() + tree.siteName().size();
    if (address.size() < pathStart) return false;
    path = address.substr(pathStart);
    return true;
}

}  // namespace

const ExclusionRule* CrawlExclusionOf(const SiteTree& tree, const ExclusionRules& rules,
                                      std::u16string_view pageAddress) {
    std::u16string_view path;
    if (rules.empty() || !PathOfAddress(tree, pageAddress, path)) return nullptr;
    return rules.Match(path, ExclusionRule::Action::DO_NOT_CRAWL);
}

bool BlockExcludedPage(SiteTree& tree, const ExclusionRules& rules, std::uint32_t page,
                       std::u16string_view pageAddress) {
    const ExclusionRule* rule = CrawlExclusionOf(tree, rules, pageAddress);
    if (rule == nullptr || !tree.BlockPage(page)) return false;
    tree.page(page).exclusion = MapExclusion::RULE;
    tree.SetNote(page, PageNotes::Kind::BLOCKING_RULE, ExclusionRuleText(*rule));
    return true;
}

void ApplyMapExclusionRules(SiteTree& tree, const ExclusionRules& rules, std::uint32_t page,
                            std::u16string_view pageAddress) {
    std::u16string_view path;
    if (rules.empty() || !PathOfAddress(tree, pageAddress, path)) return;
    const ExclusionRule* rule = rules.Match(path, ExclusionRule::Action::LEAVE_OUT_OF_MAP);
    if (rule == nullptr || !tree.LeaveOutOfMap(page, MapExclusion::RULE)) return;
    tree.SetNote(page, PageNotes::Kind::BLOCKING_RULE, ExclusionRuleText(*rule));
}

bool BlockDisallowedPage(SiteTree& tree, const RobotsRules& rules, std::uint32_t page,
                         std::u16string_view pageAddress) {
    std::u16string_view path;
    if (rules.rules().empty() || !PathOfAddress(tree, pageAddress, path)) return false;
    const RobotsRule* rule = rules.BlockingRuleForDecodedPath(path);
    if (rule == nullptr || !tree.BlockPage(page)) return false;
    tree.SetNote(page, PageNotes::Kind::BLOCKING_RULE, Utf8ToWide(rule->text));
    return true;
}

void ApplyPageDirectives(SiteTree& tree, std::uint32_t page, std::u16string_view pageAddress,
                         const PageDirectives& directives) {
    PageInfo& info = tree.page(page);
    if (directives.noindex) info.flags |= page_flag::NOINDEX;
    if (directives.nofollow) info.flags |= page_flag::NOFOLLOW;
    if (!directives.canonical.empty() &&
        !NamesPageItself(tree, page, pageAddress, directives.canonical)) {
        // Whatever the filing makes of it (a page, a directory), the address stands noted.
        (void)tree.AddAddress(directives.canonical, AddressOrigin::FROM_LINK);
        tree.SetNote(page, PageNotes::Kind::CANONICAL_ADDRESS, directives.canonical);
        (void)tree.LeaveOutOfMap(page, MapExclusion::CANONICAL);
    }
    if (directives.noindex) (void)tree.LeaveOutOfMap(page, MapExclusion::NOINDEX);
}

}  // namespace bw
