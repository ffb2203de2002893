#include "sitetree/sibling_index.h"

namespace bw {
namespace {

// Heap priority of a treap node, a fixed mix of its index: the treap stays balanced in
// expectation whatever order items arrive in, and a tree is rebuilt identically.
std::uint32_t Priority(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352DU;
    x ^= x >> 15;
    x *= 0x846CA68BU;
    x ^= x >> 16;
    return x;
}

constexpr std::uint8_t ANY_FLAGS =
    summary_flag::HAS_PAGE | summary_flag::ANY_PENDING_VISIT | summary_flag::ANY_MAP_ELIGIBLE;

}  // namespace

void SiblingIndex::Clear() { nodes_.Clear(); }

void SiblingIndex::Append(std::uint32_t used) { nodes_.Reserve(used); }

std::uint8_t SiblingIndex::Combine(std::uint32_t x) const {
    const IndexNode& n = Node(x);
    const std::uint8_t left = Summary(n.left);
    const std::uint8_t right = Summary(n.right);
    std::uint8_t summary = (left | n.own | right) & ANY_FLAGS;
    const bool prefixPendingMap =
        (left & summary_flag::PREFIX_PENDING_MAP) ||
        (!(left & summary_flag::HAS_PAGE) &&
         ((n.own & index_flag::PENDING_MAP) ||
          (!(n.own & index_flag::IS_PAGE) && (right & summary_flag::PREFIX_PENDING_MAP))));
    if (prefixPendingMap) summary |= summary_flag::PREFIX_PENDING_MAP;
    return summary;
}

void SiblingIndex::RotateUp(std::uint32_t parent, std::uint32_t x) {
    IndexNode& n = Node(x);
    const std::uint32_t p = n.up;
    IndexNode& pn = Node(p);
    const std::uint32_t g = pn.up;
    if (pn.left == x) {
        pn.left = n.right;
        if (n.right != 0) Node(n.right).up = p;
        n.right = p;
    } else {
        pn.right = n.left;
        if (n.left != 0) Node(n.left).up = p;
        n.left = p;
    }
    pn.up = x;
    n.up = g;
    if (g == 0) {
        Node(parent).children = x;
    } else if (Node(g).left == p) {
        Node(g).left = x;
    } else {
        Node(g).right = x;
    }
    pn.summary = Combine(p);
    n.summary = Combine(x);
}

void SiblingIndex::InsertAfter(std::uint32_t parent, std::uint32_t after, std::uint32_t x) {
    IndexNode& n = Node(x);
    n.left = n.right = n.up = 0;
    if (after == 0) {
        std::uint32_t first = Node(parent).children;
        if (first == 0) {
            Node(parent).children = x;
        } else {
            while (Node(first).left != 0) first = Node(first).left;
            Node(first).left = x;
            n.up = first;
        }
    } else if (Node(after).right == 0) {
        Node(after).right = x;
        n.up = after;
    } else {
        std::uint32_t next = Node(after).right;
        while (Node(next).left != 0) next = Node(next).left;
        Node(next).left = x;
        n.up = next;
    }
    n.summary = Combine(x);
    while (n.up != 0 && Priority(x) > Priority(n.up)) RotateUp(parent, x);
    // Above x only the summaries can change, and once one stays the rest stay too.
    for (std::uint32_t y = n.up; y != 0; y = Node(y).up) {
        const std::uint8_t summary = Combine(y);
        if (summary == Node(y).summary) break;
        Node(y).summary = summary;
    }
}

bool SiblingIndex::SetOwn(std::uint32_t x, std::uint8_t own) {
    if (Node(x).own == own) return false;
    Node(x).own = own;
    for (std::uint32_t y = x; y != 0; y = Node(y).up) {
        const std::uint8_t summary = Combine(y);
        if (summary == Node(y).summary) return false;
        Node(y).summary = summary;
    }
    return true;
}

std::uint32_t SiblingIndex::BuildTreap(const std::vector<std::uint32_t>& order) {
    // Cartesian tree by priority over the sibling order, in one pass with a stack.
    std::vector<std::uint32_t> spine;
    for (const std::uint32_t x : order) {
        IndexNode& n = Node(x);
        n.left = n.right = n.up = 0;
        std::uint32_t last = 0;
        while (!spine.empty() && Priority(spine.back()) < Priority(x)) {
            last = spine.back();
            spine.pop_back();
        }
        if (last != 0) {
            n.left = last;
            Node(last).up = x;
        }
        if (!spine.empty()) {
            Node(spine.back()).right = x;
            n.up = spine.back();
        }
        spine.push_back(x);
    }
    return spine.empty() ? 0 : spine.front();
}

void SiblingIndex::Rebuild(std::uint32_t parent, const std::vector<std::uint32_t>& children) {
    Node(parent).children = BuildTreap(children);
    RecomputeChildren(parent);
}

void SiblingIndex::RecomputeChildren(std::uint32_t parent) {
    // Post-order over the treap without recursion: descend, then fix summaries going up.
    const std::uint32_t top = Node(parent).children;
    std::uint32_t x = top;
    std::uint32_t previous = 0;
    while (x != 0) {
        const IndexNode& n = Node(x);
        if (previous == n.up && n.left != 0) {
            previous = x;
            x = n.left;
        } else if ((previous == n.up || previous == n.left) && n.right != 0) {
            previous = x;
            x = n.right;
        } else {
            Node(x).summary = Combine(x);
            if (x == top) break;
            previous = x;
            x = n.up;
        }
    }
}

std::uint8_t SiblingIndex::ChildSummary(std::uint32_t parent) const {
    return Summary(Node(parent).children);
}

std::uint32_t SiblingIndex::FirstChildWith(std::uint32_t parent, std::uint8_t flag) const {
    std::uint32_t x = Node(parent).children;
    if (x == 0 || !(Node(x).summary & flag)) return 0;
    while (true) {
        const IndexNode& n = Node(x);
        if (n.left != 0 && (Node(n.left).summary & flag)) {
            x = n.left;
        } else if (n.own & flag) {
            return x;
        } else {
            x = n.right;
        }
    }
}

std::uint32_t SiblingIndex::FirstPendingMapBeforePages(std::uint32_t parent) const {
    std::uint32_t x = Node(parent).children;
    if (x == 0 || !(Node(x).summary & summary_flag::PREFIX_PENDING_MAP)) return 0;
    while (true) {
        const IndexNode& n = Node(x);
        const std::uint8_t left = Summary(n.left);
        if (left & summary_flag::PREFIX_PENDING_MAP) {
            x = n.left;
        } else if (n.own & index_flag::PENDING_MAP) {
            return x;
        } else {
            x = n.right;
        }
    }
}

std::uint32_t SiblingIndex::LastChild(std::uint32_t parent) const {
    std::uint32_t x = Node(parent).children;
    if (x == 0) return 0;
    while (Node(x).right != 0) x = Node(x).right;
    return x;
}

}  // namespace bw
