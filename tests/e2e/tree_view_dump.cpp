#include "tree_view_dump.h"

#include <array>

#include "platform/window/tree_view_messages.h"
#include "platform/window/window_api.h"

namespace bw::test {
namespace {

std::u16string Decimal(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string CheckBox(std::uint32_t state) {
    switch (StateImageIndex(state)) {
        case 1:
            return u"[ ]";
        case 2:
            return u"[x]";
        default:
            return u"[-]";
    }
}

TreeNodeHandle Next(WindowHandle treeView, WParam relation, TreeNodeHandle node) {
    return static_cast<TreeNodeHandle>(
        SendMessage(treeView, TVM_GETNEXTITEM, relation, static_cast<LParam>(node)));
}

void DumpLevel(WindowHandle treeView, TreeNodeHandle node, int depth, std::u16string& out) {
    for (; node != 0; node = Next(treeView, TVGN_NEXT, node)) {
        std::array<char16_t, 1100> text{};
        TreeViewItem item;
        item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_STATE | TVIF_IMAGE;
        item.node = node;
        item.stateMask = TVIS_STATEIMAGEMASK;
        item.textBuffer = text.data();
        item.textCapacity = static_cast<int>(text.size());
        (void)SendMessage(treeView, TVM_GETITEMW, 0, reinterpret_cast<LParam>(&item));
        out.append(static_cast<std::size_t>(depth) * 2, u' ');
        out += CheckBox(item.state) + u" " + std::u16string(text.data()) + u" (" +
               Decimal(item.image) + u")\n";
        DumpLevel(treeView, Next(treeView, TVGN_CHILD, node), depth + 1, out);
    }
}

}  // namespace

std::u16string DumpTreeView(WindowHandle treeView) {
    std::u16string out;
    DumpLevel(treeView, Next(treeView, TVGN_ROOT, 0), 0, out);
    return out;
}

}  // namespace bw::test
