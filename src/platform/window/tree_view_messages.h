#pragma once
// Messages, records and notifications of the "SysTreeView32" control.
// Node handles are numbers unique within one control and never reused by it.

#include <cstdint>

#include "platform/window/window_messages.h"

namespace bw {

using TreeNodeHandle = std::uintptr_t;  // 0: no node

inline constexpr TreeNodeHandle TVI_ROOT = static_cast<TreeNodeHandle>(-0x10000);
inline constexpr TreeNodeHandle TVI_FIRST = static_cast<TreeNodeHandle>(-0x0FFFF);
inline constexpr TreeNodeHandle TVI_LAST = static_cast<TreeNodeHandle>(-0x0FFFE);

// TreeViewItem::mask bits.
inline constexpr std::uint32_t TVIF_TEXT = 0x0001;
inline constexpr std::uint32_t TVIF_IMAGE = 0x0002;
inline constexpr std::uint32_t TVIF_PARAM = 0x0004;
inline constexpr std::uint32_t TVIF_STATE = 0x0008;
inline constexpr std::uint32_t TVIF_HANDLE = 0x0010;
inline constexpr std::uint32_t TVIF_SELECTEDIMAGE = 0x0020;

// Node state bits; the state image (0 none, 1 unchecked, 2 checked) sits in bits 12-15.
inline constexpr std::uint32_t TVIS_SELECTED = 0x0002;
inline constexpr std::uint32_t TVIS_EXPANDED = 0x0020;
inline constexpr std::uint32_t TVIS_STATEIMAGEMASK = 0xF000;
constexpr std::uint32_t IndexToStateImageMask(std::uint32_t index) { return index << 12; }
constexpr std::uint32_t StateImageIndex(std::uint32_t state) { return (state >> 12) & 0xF; }

// The attributes of one node, read or written according to mask.
struct TreeViewItem {
    std::uint32_t mask = 0;
    TreeNodeHandle node = 0;
    std::uint32_t state = 0;
    std::uint32_t stateMask = 0;
    const char16_t* text = nullptr;  // TVIF_TEXT on insert/set: NUL-terminated
    char16_t* textBuffer = nullptr;  // TVIF_TEXT on get: receives the NUL-terminated text
    int textCapacity = 0;            // size of textBuffer in UTF-16 units
    int image = 0;
    int selectedImage = 0;
    LParam param = 0;
};

struct TreeViewInsert {
    TreeNodeHandle parent = TVI_ROOT;
    TreeNodeHandle insertAfter = TVI_LAST;  // a sibling node, TVI_FIRST or TVI_LAST
    TreeViewItem item;
};

// TVM_HITTEST: pt in the control's client coordinates; answers node and flags.
struct TreeViewHitTest {
    Point pt;
    std::uint32_t flags = 0;
    TreeNodeHandle node = 0;
};
inline constexpr std::uint32_t TVHT_NOWHERE = 0x0001;
inline constexpr std::uint32_t TVHT_ONITEMICON = 0x0002;
inline constexpr std::uint32_t TVHT_ONITEMLABEL = 0x0004;
inline constexpr std::uint32_t TVHT_ONITEMINDENT = 0x0008;
inline constexpr std::uint32_t TVHT_ONITEMSTATEICON = 0x0040;
inline constexpr std::uint32_t TVHT_ONITEMRIGHT = 0x0020;
inline constexpr std::uint32_t TVHT_ONITEM =
    TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;

// TVN_SELCHANGEDW: old and new node with their parameters.
struct TreeViewNotify {
    NotifyHeader header;
    std::uint32_t action = 0;
    TreeViewItem itemOld;
    TreeViewItem itemNew;
};

// NM_TVSTATEIMAGECHANGING: the user is changing a node's check box, by mouse or keyboard;
// sent before the box changes. Changes made with TVM_SETITEMW are not reported.
inline constexpr int NM_TVSTATEIMAGECHANGING = -24;
struct TreeViewStateImageChanging {
    NotifyHeader header;
    TreeNodeHandle node = 0;
    int oldStateImage = 0;  // 1 unchecked, 2 checked
    int newStateImage = 0;
};

inline constexpr MessageId TV_FIRST = 0x1100;
inline constexpr MessageId TVM_INSERTITEMW = TV_FIRST + 50;  // lParam TreeViewInsert*; answers node
inline constexpr MessageId TVM_DELETEITEM = TV_FIRST + 1;    // lParam node or TVI_ROOT (all)
inline constexpr MessageId TVM_EXPAND = TV_FIRST + 2;        // wParam TVE_*, lParam node
inline constexpr MessageId TVM_GETCOUNT = TV_FIRST + 5;
inline constexpr MessageId TVM_SETIMAGELIST = TV_FIRST + 9;  // wParam TVSIL_NORMAL, lParam list
inline constexpr MessageId TVM_GETNEXTITEM = TV_FIRST + 10;  // wParam TVGN_*, lParam node
inline constexpr MessageId TVM_SELECTITEM = TV_FIRST + 11;   // wParam TVGN_CARET, lParam node
inline constexpr MessageId TVM_HITTEST = TV_FIRST + 17;      // lParam TreeViewHitTest*
inline constexpr MessageId TVM_ENSUREVISIBLE = TV_FIRST + 20;
inline constexpr MessageId TVM_GETITEMSTATE = TV_FIRST + 39;  // wParam node, lParam mask
inline constexpr MessageId TVM_GETITEMW = TV_FIRST + 62;      // lParam TreeViewItem*
inline constexpr MessageId TVM_SETITEMW = TV_FIRST + 63;      // lParam TreeViewItem*

inline constexpr WParam TVE_COLLAPSE = 0x0001;
inline constexpr WParam TVE_EXPAND = 0x0002;
inline constexpr WParam TVSIL_NORMAL = 0;

inline constexpr WParam TVGN_ROOT = 0x0000;
inline constexpr WParam TVGN_NEXT = 0x0001;
inline constexpr WParam TVGN_PREVIOUS = 0x0002;
inline constexpr WParam TVGN_PARENT = 0x0003;
inline constexpr WParam TVGN_CHILD = 0x0004;
inline constexpr WParam TVGN_CARET = 0x0009;

inline constexpr int TVN_FIRST = -400;
inline constexpr int TVN_SELCHANGEDW = TVN_FIRST - 51;

}  // namespace bw
