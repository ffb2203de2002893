#include "literal_algorithms.h"

#include <vector>

#include "sitetree/compare_names.h"

namespace bw::test {
namespace {

bool HasNext(const PlainTree& t, std::uint32_t x) { return t[x].hasNextSibling != 0; }

}  // namespace

bool LiteralNextUnvisitedPage(const PlainTree& t, std::uint32_t& page) {
    if (t.root == 0 || !t[t.root].hasChildren) return false;
    std::uint32_t x = t.root;
    while (true) {
        while (t[x].hasChildren) x = t[x].firstChild;
        if (t[x].kind == ItemKind::PAGE && t[x].visited == 0) {
            page = x;
            return true;
        }
        if (HasNext(t, x)) {
            x = t[x].nextSibling;
            continue;
        }
        while (true) {
            x = t[x].parent;
            if (x == 0) return false;
            if (HasNext(t, x)) {
                x = t[x].nextSibling;
                break;
            }
        }
    }
}

bool LiteralNextMapPage(PlainTree& t, std::uint32_t& page) {
    if (t.root == 0 || !t[t.root].hasChildren) return false;
    std::uint32_t x = t[t.root].firstChild;
    while (true) {
        // Step 3: choose.
        if (t[t[x].parent].visited != 0) {
            // Step 4: descend.
            if (t[x].hasChildren) {
                x = t[x].firstChild;
                continue;
            }
            std::uint32_t y = 0;
            if (t[x].kind == ItemKind::BRANCH) {
                t[x].visited = 1;
                y = x;
            } else {
                y = t[x].parent;
            }
            while (true) {
                if (y == t.root) return false;
                if (HasNext(t, y) && t[y].kind == ItemKind::BRANCH) {
                    x = t[y].nextSibling;
                    break;
                }
                y = t[y].parent;
            }
            continue;
        }
        // Step 5: scan the level.
        for (std::uint32_t k = x;; k = t[k].nextSibling) {
            if (t[k].kind == ItemKind::PAGE && t[k].visited == 0 && t[k].inMap == 1) {
                page = k;
                return true;
            }
            if (!HasNext(t, k)) break;
        }
        const std::uint32_t parent = t[x].parent;
        t[parent].visited = 1;
        x = t[parent].firstChild;
    }
}

void LiteralSort(PlainTree& t) {
    const std::uint32_t n = t.count() + 1;  // array positions 1..count
    for (std::uint32_t i = 1; i < n; ++i) t[i].mark = 0;
    if (t.root == 0) return;
    std::vector<std::uint32_t> stack{t.root};
    std::uint32_t base = 1;
    // The list element after `prev` (the head when prev is 0), found among all items.
    auto follower = [&](std::uint32_t parent, ItemKind kind, std::uint32_t prev) {
        for (std::uint32_t i = 1; i < n; ++i)
            if (t[i].mark == 1 && t[i].parent == parent && t[i].kind == kind &&
                t[i].prevSibling == prev)
                return i;
        return 0U;
    };
    while (!stack.empty()) {
        const std::uint32_t p = stack.back();
        std::uint32_t firstBranch = 0, lastBranch = 0, firstPage = 0, lastPage = 0;
        while (true) {
            std::uint32_t x = 0;
            for (std::uint32_t i = base; i < n; ++i) {
                if (t[i].mark == 0 && t[i].parent == p &&
                    (t[i].kind == ItemKind::BRANCH || t[i].kind == ItemKind::PAGE)) {
                    x = i;
                    break;
                }
            }
            if (x == 0) break;
            t[x].prevSibling = 0;
            t[p].firstChild = 0;
            t[p].hasChildren = 0;
            const bool branch = t[x].kind == ItemKind::BRANCH;
            std::uint32_t& first = branch ? firstBranch : firstPage;
            std::uint32_t& last = branch ? lastBranch : lastPage;
            if (first == 0) {
                first = last = x;
            } else {
                std::uint32_t prev = 0;
                while (true) {
                    const std::uint32_t e = follower(p, t[x].kind, prev);
                    if (e == 0) {
                        t[prev].nextSibling = x;
                        t[prev].hasNextSibling = 1;
                        t[x].prevSibling = prev;
                        last = x;
                        break;
                    }
                    if (CompareNames(t[x].name, t[e].name) < 0) {
                        t[x].prevSibling = t[e].prevSibling;
                        t[x].nextSibling = e;
                        t[x].hasNextSibling = 1;
                        t[e].prevSibling = x;
                        if (t[x].prevSibling == 0) {
                            first = x;
                        } else {
                            t[t[x].prevSibling].nextSibling = x;
                            t[t[x].prevSibling].hasNextSibling = 1;
                        }
                        break;
                    }
                    prev = e;  // greater or equal: go on
                }
            }
            t[x].mark = 1;
            if (x == base) ++base;
        }
        if (firstBranch != 0 && firstPage != 0) {
            t[lastBranch].nextSibling = firstPage;
            t[lastBranch].hasNextSibling = 1;
            t[firstPage].prevSibling = lastBranch;
        }
        if (firstBranch != 0 || firstPage != 0) {
            t[p].firstChild = firstBranch != 0 ? firstBranch : firstPage;
            t[p].hasChildren = 1;
            const std::uint32_t lastOverall = lastPage != 0 ? lastPage : lastBranch;
            t[lastOverall].hasNextSibling = 0;
            t[lastOverall].nextSibling = 0;
        }
        if (firstBranch != 0) {
            stack.push_back(firstBranch);
            continue;
        }
        std::uint32_t popped = stack.back();
        stack.pop_back();
        while (!stack.empty()) {
            const std::uint32_t top = stack.back();
            std::uint32_t following = 0;
            for (std::uint32_t i = 1; i < n; ++i)
                if (t[i].kind == ItemKind::BRANCH && t[i].parent == top &&
                    t[i].prevSibling == popped)
                    following = i;
            if (following != 0) {
                stack.push_back(following);
                break;
            }
            popped = top;
            stack.pop_back();
        }
    }
}

namespace {

std::uint32_t LiteralAddItem(PlainTree& t, std::u16string_view name, std::uint32_t parent,
                             std::uint32_t after, ItemImage image, std::uint8_t inMap,
                             ItemKind kind, PageState state) {
    PlainItem item;
    item.name = std::u16string(name);
    item.parent = parent;
    item.prevSibling = after;
    item.image = image;
    item.inMap = inMap;
    item.kind = kind;
    item.state = state;
    t.items.push_back(item);
    const std::uint32_t x = t.count();
    if (after != 0) {
        if (t[after].hasNextSibling) {
            t[t[after].nextSibling].prevSibling = x;
            t[x].nextSibling = t[after].nextSibling;
            t[x].hasNextSibling = 1;
        }
        t[after].hasNextSibling = 1;
        t[after].nextSibling = x;
    } else {
        if (t[parent].hasChildren) {
            t[t[parent].firstChild].prevSibling = x;
            t[x].nextSibling = t[parent].firstChild;
            t[x].hasNextSibling = 1;
        }
        t[parent].hasChildren = 1;
        t[parent].firstChild = x;
    }
    return x;
}

void LiteralConfirm(PlainTree& t, std::uint32_t page) {
    if (t[page].state == PageState::REACHED) return;
    t[page].image = ItemImage::IMAGE_PAGE_REACHED;
    t[page].inMap = 1;
    t[page].state = PageState::REACHED;
    t[t[page].parent].state = PageState::REACHED;
    t[t[page].parent].inMap = 1;
}

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + 32 : c; }

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

void FileDirectory(PlainTree& t, const std::u16string& segment, std::uint32_t& current) {
    std::uint32_t after = 0;
    if (t[current].hasChildren) {
        for (std::uint32_t k = t[current].firstChild;; k = t[k].nextSibling) {
            if (t[k].kind != ItemKind::BRANCH) {
                after = t[k].prevSibling;
                break;
            }
            const int r = CompareNames(segment, t[k].name);
            if (r == 0) {
                current = k;
                return;
            }
            if (r < 0) {
                after = t[k].prevSibling;
                break;
            }
            if (!t[k].hasNextSibling) {
                after = k;
                break;
            }
        }
    }
    current = LiteralAddItem(t, segment, current, after, ItemImage::IMAGE_BRANCH, 0,
                             ItemKind::BRANCH, PageState::NONE);
}

}  // namespace

FilingResult LiteralAddAddress(PlainTree& t, std::u16string_view address, AddressOrigin origin) {
    FilingResult filing;
    if (address.size() < 5) return filing;
    // First pass: the limits and the host, so that a refused address files nothing.
    {
        enum { HOST, SEGMENT, EXTENSION } state = HOST;
        std::u16string path, segment, extension;
        for (std::size_t i = 0; i < address.size(); ++i) {
            const char16_t c = address[i];
            if (c == u'/' && state == HOST && i + 1 < address.size() && address[i + 1] == u'/') {
                path.clear();
                segment.clear();
                ++i;
                continue;
            }
            if (c == u'/') {
                if (state == HOST) {
                    if (!SameIgnoringCase(segment, t.siteName)) return filing;
                } else if (segment.empty()) {
                    continue;
                }
                path += c;
                segment.clear();
                state = SEGMENT;
            } else {
                if (c == u'.' && state != HOST) {
                    extension.clear();
                    state = EXTENSION;
                } else if (state == EXTENSION) {
                    extension += c;
                }
                path += c;
                segment += c;
            }
            if (path.size() > 1049 || segment.size() > 511 || extension.size() > 149) return filing;
        }
    }
    enum { HOST, SEGMENT, EXTENSION } state = HOST;
    std::u16string path, segment, extension;
    std::uint32_t current = 0;
    for (std::size_t i = 0; i < address.size(); ++i) {
        const char16_t c = address[i];
        if (c == u'/') {
            if (state == HOST) {
                if (i + 1 < address.size() && address[i + 1] == u'/') {
                    path.clear();
                    segment.clear();
                    ++i;
                    continue;
                }
                path += c;
                current = t.root;
            } else {
                if (segment.empty()) continue;  // an empty segment is skipped
                path += c;
                FileDirectory(t, segment, current);
            }
            segment.clear();
            state = SEGMENT;
        } else if (c == u'.') {
            if (state != HOST) state = EXTENSION;
            extension.clear();
            path += c;
            segment += c;
        } else {
            path += c;
            segment += c;
            if (state == EXTENSION) extension += c;
        }
    }
    if (state == HOST) {
        filing.kind = AddressResult::NOTHING_TO_ADD;
        return filing;
    }
    if (state == SEGMENT) {
        if (!segment.empty()) {
            filing.text = path;
            filing.kind = AddressResult::NO_EXTENSION;
        } else if (current == t.root) {
            filing.kind = AddressResult::NOTHING_TO_ADD;
        } else {
            filing.text = path;
            filing.kind = AddressResult::DIRECTORY;
        }
        return filing;
    }
    std::u16string lower;
    for (const char16_t c : extension) lower += Lower(c);
    if (lower != u"html" && lower != u"htm" && lower != u"php") {
        if (origin == AddressOrigin::FROM_SERVER) return filing;
        if (current == t.root) {
            filing.kind = AddressResult::NOTHING_TO_ADD;
        } else {
            filing.text = path.substr(0, path.rfind(u'/') + 1);
            filing.kind = AddressResult::DIRECTORY;
        }
        return filing;
    }
    std::uint32_t after = 0;
    if (t[current].hasChildren) {
        for (std::uint32_t k = t[current].firstChild;; k = t[k].nextSibling) {
            if (t[k].kind == ItemKind::PAGE) {
                const int r = CompareNames(segment, t[k].name);
                if (r == 0) {
                    if (origin == AddressOrigin::FROM_SERVER) LiteralConfirm(t, k);
                    return {AddressResult::KNOWN_PAGE, k, {}};
                }
                if (r < 0) {
                    after = t[k].prevSibling;
                    break;
                }
            }
            if (!t[k].hasNextSibling) {
                after = k;
                break;
            }
        }
    }
    const bool fromServer = origin == AddressOrigin::FROM_SERVER;
    const std::uint32_t index = LiteralAddItem(
        t, segment, current, after,
        fromServer ? ItemImage::IMAGE_PAGE_REACHED : ItemImage::IMAGE_PAGE_UNREACHED,
        fromServer ? 1 : 0, ItemKind::PAGE, fromServer ? PageState::REACHED : PageState::UNREACHED);
    if (fromServer) {
        t[current].state = PageState::REACHED;
        t[current].inMap = 1;
    }
    ++t.pageCount;
    return {AddressResult::NEW_PAGE, index, {}};
}

}  // namespace bw::test
