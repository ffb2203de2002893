#include "content/directory_links_ahead.h"

#include <string>

#include "content/directory_probe.h"
#include "content/link_tag_reader.h"
#include "content/page_directives.h"
#include "content/page_link_resolver.h"
#include "sitetree/site_tree.h"

namespace bw {

std::size_t AskAboutDirectoryLinks(const SiteTree& tree, DirectoryProbe& probe,
                                   std::u16string_view pageAddress, std::u16string_view text) {
    LinkTagReader reader;
    PageLinkResolver links(pageAddress, tree.siteName());
    PageDirectives directives;
    std::u16string address;
    std::size_t started = 0;
    std::uint32_t position = 0;
    while (reader.ReadUpTo(text, position, static_cast<std::uint32_t>(text.size()))) {
        const LinkTag& tag = reader.tag();
        if (tag.kind == LinkTag::Kind::BASE) {
            links.SetBase(tag.href);
            continue;
        }
        if (tag.kind == LinkTag::Kind::ROBOTS_META) {
            // The page's links from here on are not followed: nothing more to ask.
            ReadRobotsDirectives(tag.href, directives);
            if (directives.nofollow) return started;
            continue;
        }
        if (tag.kind != LinkTag::Kind::LINK ||
            links.Resolve(tag.href, address) != PageLinkResolver::Target::INNER) {
            continue;
        }
        const std::u16string question = SiteTree::TextToResolve(tree.PlanFiling(address));
        if (!question.empty() && probe.Expect(question)) ++started;
    }
    return started;
}

}  // namespace bw
