#include "panel_test_support.h"

#include "platform/window/fonts.h"
#include "platform/window/window_api.h"
#include "platform/window/window_styles.h"

namespace bw::test {

namespace {

LResult HostProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

WindowHandle CreateHostWindow() {
    WindowClass host;
    host.name = u"PanelTestHost";
    host.procedure = &HostProc;
    (void)RegisterWindowClass(host);  // registered by an earlier test
    WindowHandle window = CreateWindowEx(0, host.name, u"Site map panel", WS_CAPTION | WS_SYSMENU,
                                         0, 0, 980, 520, 0, 0);
    ShowWindow(window, SW_SHOW);
    return window;
}

FontHandle ProgramFont() {
    static FontHandle font = [] {
        LogFont face = GetStockVariableFont();
        face.faceName = u"Arial";
        face.height += 4;
        face.width -= 2;
        return CreateFontIndirect(face);
    }();
    return font;
}

RecordedMessageBoxes::RecordedMessageBoxes() {
    previous_ = ReplaceMessageBox([this](WindowHandle owner, std::u16string_view text,
                                         std::u16string_view caption, std::uint32_t type) {
        boxes_.push_back({owner, std::u16string(text), std::u16string(caption), type});
        return IDOK;
    });
}

RecordedMessageBoxes::~RecordedMessageBoxes() { ReplaceMessageBox(previous_); }

std::vector<TreeNodeHandle> ChildNodes(WindowHandle tree, TreeNodeHandle parent) {
    std::vector<TreeNodeHandle> nodes;
    WParam relation = parent == TVI_ROOT ? TVGN_ROOT : TVGN_CHILD;
    auto node = static_cast<TreeNodeHandle>(
        SendMessage(tree, TVM_GETNEXTITEM, relation, static_cast<LParam>(parent)));
    while (node != 0) {
        nodes.push_back(node);
        node = static_cast<TreeNodeHandle>(
            SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, static_cast<LParam>(node)));
    }
    return nodes;
}

namespace {

TreeViewItem ReadNode(WindowHandle tree, TreeNodeHandle node, std::uint32_t mask) {
    TreeViewItem item;
    item.mask = TVIF_HANDLE | mask;
    item.node = node;
    item.stateMask = TVIS_STATEIMAGEMASK;
    SendMessage(tree, TVM_GETITEMW, 0, reinterpret_cast<LParam>(&item));
    return item;
}

}  // namespace

LParam NodeParam(WindowHandle tree, TreeNodeHandle node) {
    return ReadNode(tree, node, TVIF_PARAM).param;
}

int NodeImage(WindowHandle tree, TreeNodeHandle node) {
    return ReadNode(tree, node, TVIF_IMAGE).image;
}

std::u16string NodeText(WindowHandle tree, TreeNodeHandle node) {
    char16_t buffer[256] = {};
    TreeViewItem item;
    item.mask = TVIF_HANDLE | TVIF_TEXT;
    item.node = node;
    item.textBuffer = buffer;
    item.textCapacity = 256;
    SendMessage(tree, TVM_GETITEMW, 0, reinterpret_cast<LParam>(&item));
    return buffer;
}

std::uint32_t NodeCheckImage(WindowHandle tree, TreeNodeHandle node) {
    return StateImageIndex(
        static_cast<std::uint32_t>(SendMessage(tree, TVM_GETITEMSTATE, node, TVIS_STATEIMAGEMASK)));
}

bool NodeExpanded(WindowHandle tree, TreeNodeHandle node) {
    return (SendMessage(tree, TVM_GETITEMSTATE, node, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

bool FindCheckBox(WindowHandle tree, TreeNodeHandle node, Point& point) {
    Rect client;
    if (!GetClientRect(tree, client)) return false;
    for (int y = client.top + 1; y < client.bottom; y += 2) {
        for (int x = client.left; x < client.right; x += 2) {
            TreeViewHitTest test;
            test.pt = {x, y};
            SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LParam>(&test));
            if (test.node == 0) break;     // nothing further along this line
            if (test.node != node) break;  // another node's line
            if (test.flags == TVHT_ONITEMSTATEICON) {
                point = {x + 1, y};
                return true;
            }
        }
    }
    return false;
}

}  // namespace bw::test
