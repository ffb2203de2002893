#include "sitetree/site_tree.h"

namespace bw {
namespace {

// The length of "/" + name for each item from below the SITE item down to `index`.
std::size_t LengthBelowSite(const SiteTree& tree, std::uint32_t index) {
    std::size_t length = 0;
    for (std::uint32_t x = index; x != 0 && x != tree.root(); x = tree.item(x).parent)
        length += 1 + tree.item(x).name.size();
    return length;
}

// Writes "/" + name for each item from below the SITE item down to `index` into out,
// backwards from its end: out must end with exactly LengthBelowSite units of room.
void FillBelowSite(const SiteTree& tree, std::uint32_t index, std::u16string& out) {
    std::size_t end = out.size();
    for (std::uint32_t x = index; x != 0 && x != tree.root(); x = tree.item(x).parent) {
        const std::u16string_view name = tree.item(x).name;
        end -= name.size();
        name.copy(out.data() + end, name.size());
        out[--end] = u'/';
    }
}

// out := scheme + host + the path below the site down to `index`, written in place so that
// its storage is reused; false, out untouched, when that would exceed `limit` units.
bool BuildPath(const SiteTree& tree, std::uint32_t index, std::u16string_view scheme,
               std::u16string_view host, std::size_t limit, std::u16string& out) {
    const std::size_t head = scheme.size() + host.size();
    const std::size_t below = LengthBelowSite(tree, index);
    if (head + below > limit) return false;
    out.assign(scheme);
    out += host;
    out.resize(head + below);
    FillBelowSite(tree, index, out);
    return true;
}

}  // namespace

bool SiteTree::BuildUrl(std::uint32_t index, std::u16string& url) const {
    if (!Contains(index)) return false;
    if (index == root_) {
        url.clear();
        return true;
    }
    return BuildPath(*this, index, SchemePrefix(siteScheme_), item(root_).name, MAX_PATH_LENGTH,
                     url);
}

bool SiteTree::BuildFtpPath(std::uint32_t index, std::u16string& path) const {
    if (!Contains(index)) return false;
    return BuildPath(*this, index, {}, {}, MAX_PATH_LENGTH, path);
}

bool SiteTree::BuildLocalPath(std::uint32_t index, std::u16string& folder,
                              std::u16string& ownName) const {
    if (!Contains(index) || index == root_) return false;
    const TreeItem& x = item(index);
    if (x.name.size() > MAX_OWN_NAME_LENGTH) return false;
    if (!BuildPath(*this, x.parent, {}, {}, MAX_PATH_LENGTH, folder)) return false;
    ownName.assign(x.name);
    return true;
}

}  // namespace bw
