#include <vector>

#include "sitetree/site_tree.h"

namespace bw {
namespace {

// The items from below the SITE item down to `index`, top first.
std::vector<std::uint32_t> PathBelowSite(const SiteTree& tree, std::uint32_t index) {
    std::vector<std::uint32_t> path;
    for (std::uint32_t x = index; x != 0 && x != tree.root(); x = tree.item(x).parent)
        path.push_back(x);
    return {path.rbegin(), path.rend()};
}

// Appends separator + name for each item of `path`; false beyond `limit` units.
bool JoinNames(const SiteTree& tree, const std::vector<std::uint32_t>& path, char16_t separator,
               std::size_t limit, std::u16string& out) {
    for (const std::uint32_t x : path) {
        const std::u16string_view name = tree.item(x).name;
        if (out.size() + 1 + name.size() > limit) return false;
        out += separator;
        out += name;
    }
    return true;
}

}  // namespace

bool SiteTree::BuildUrl(std::uint32_t index, std::u16string& url) const {
    if (!Contains(index)) return false;
    std::u16string built;
    if (index != root_) {
        built = u"http://";
        built += item(root_).name;
        if (built.size() > MAX_PATH_LENGTH ||
            !JoinNames(*this, PathBelowSite(*this, index), u'/', MAX_PATH_LENGTH, built))
            return false;
    }
    url = std::move(built);
    return true;
}

bool SiteTree::BuildFtpPath(std::uint32_t index, std::u16string& path) const {
    if (!Contains(index)) return false;
    std::u16string built;
    if (!JoinNames(*this, PathBelowSite(*this, index), u'/', MAX_PATH_LENGTH, built)) return false;
    path = std::move(built);
    return true;
}

bool SiteTree::BuildLocalPath(std::uint32_t index, std::u16string& folder,
                              std::u16string& ownName) const {
    if (!Contains(index) || index == root_) return false;
    const TreeItem& x = item(index);
    if (x.name.size() > MAX_OWN_NAME_LENGTH) return false;
    std::u16string built;
    if (!JoinNames(*this, PathBelowSite(*this, x.parent), u'/', MAX_PATH_LENGTH, built))
        return false;
    folder = std::move(built);
    ownName = std::u16string(x.name);
    return true;
}

}  // namespace bw
