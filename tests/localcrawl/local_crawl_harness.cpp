#include "local_crawl_harness.h"

namespace bw::test {

std::vector<std::u16string> LocalCrawlHarness::Entries() const {
    std::vector<std::u16string> entries;
    const std::u16string text = WithoutSummaryTime(log.Text());
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(u"\r\n", start);
        if (end == std::u16string::npos) end = text.size();
        entries.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return entries;
}

std::uint32_t LocalCrawlHarness::Find(const std::string& path) const {
    std::uint32_t current = tree.root();
    std::size_t start = 0;
    while (current != 0 && start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string segment = path.substr(start, end - start);
        const std::u16string name(segment.begin(), segment.end());
        const TreeItem& parent = tree.item(current);
        std::uint32_t child = parent.hasChildren ? parent.firstChild : 0;
        while (child != 0 && tree.item(child).name != name) {
            child = tree.item(child).hasNextSibling ? tree.item(child).nextSibling : 0;
        }
        current = child;
        start = end + 1;
    }
    return current;
}

std::vector<std::u16string> LocalCrawlHarness::Children(std::uint32_t index) const {
    std::vector<std::u16string> names;
    const TreeItem& parent = tree.item(index);
    for (std::uint32_t child = parent.hasChildren ? parent.firstChild : 0; child != 0;
         child = tree.item(child).hasNextSibling ? tree.item(child).nextSibling : 0) {
        names.emplace_back(tree.item(child).name);
    }
    return names;
}

}  // namespace bw::test
