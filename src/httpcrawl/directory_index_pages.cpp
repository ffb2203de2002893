#include "httpcrawl/directory_index_pages.h"

#include <functional>

#include "sitetree/site_tree.h"

namespace bw {

DirectoryIndexPages::Digest DirectoryIndexPages::DigestOf(std::string_view body) {
    return {std::hash<std::string_view>()(body), body.size()};
}

void DirectoryIndexPages::Match(std::uint32_t page) {
    tree.page(page).flags |= page_flag::DIRECTORY_ADDRESS;
}

void DirectoryIndexPages::NoteDirectory(const std::string& url, std::string_view body) {
    const Digest digest = DigestOf(body);
    if (!directories.emplace(url, digest).second) return;
    const auto [first, last] = indexPages.equal_range(url);
    for (auto it = first; it != last; ++it) {
        if (it->second.digest == digest) Match(it->second.page);
    }
}

void DirectoryIndexPages::NoteIndexPage(std::uint32_t page, const std::string& url,
                                        std::string_view body) {
    const std::string directory = url.substr(0, url.rfind('/') + 1);
    const Digest digest = DigestOf(body);
    const auto found = directories.find(directory);
    if (found != directories.end()) {
        if (found->second == digest) Match(page);
        return;
    }
    indexPages.emplace(directory, IndexPage{page, digest});
}

}  // namespace bw
