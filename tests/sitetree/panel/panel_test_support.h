#pragma once
// Shared by the panel's UI tests: a host window standing in for the source panel, a message
// box that records instead of blocking, and readers of the tree control by handle.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/tree_view_messages.h"
#include "platform/window/window_services.h"
#include "platform/window/window_types.h"

namespace bw::test {

// A top-level window of a plain class, shown, big enough for the site-map panel.
WindowHandle CreateHostWindow();

// The UI font the program gives every control.
FontHandle ProgramFont();

// Replaces the message box for its lifetime; every box shown is recorded and answered OK.
class RecordedMessageBoxes {
  public:
    struct Box {
        WindowHandle owner;
        std::u16string text;
        std::u16string caption;
        std::uint32_t type;
    };
    RecordedMessageBoxes();
    ~RecordedMessageBoxes();
    RecordedMessageBoxes(const RecordedMessageBoxes&) = delete;
    RecordedMessageBoxes& operator=(const RecordedMessageBoxes&) = delete;
    const std::vector<Box>& boxes() const { return boxes_; }

  private:
    std::vector<Box> boxes_;
    MessageBoxService previous_;
};

// Nodes and their attributes, read through the control's messages.
std::vector<TreeNodeHandle> ChildNodes(WindowHandle tree, TreeNodeHandle parent);
LParam NodeParam(WindowHandle tree, TreeNodeHandle node);
int NodeImage(WindowHandle tree, TreeNodeHandle node);
std::u16string NodeText(WindowHandle tree, TreeNodeHandle node);
// 0 no check box, 1 unchecked, 2 checked.
std::uint32_t NodeCheckImage(WindowHandle tree, TreeNodeHandle node);
bool NodeExpanded(WindowHandle tree, TreeNodeHandle node);
// A point (tree client coordinates) on the node's check box, found by hit-testing the
// control; false when the node's box is not on screen.
bool FindCheckBox(WindowHandle tree, TreeNodeHandle node, Point& point);

}  // namespace bw::test
