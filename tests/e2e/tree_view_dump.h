#pragma once

#include <string>

#include "platform/window/window_types.h"

namespace bw::test {

// What a tree view shows, one node a line, children indented by two spaces under their
// parent: the check box ("[x]", "[ ]" or "[-]" for none), the node's text and its image index.
//   [x] www.example.test (0)
//     [x] docs (1)
//       [x] guide.html (2)
std::u16string DumpTreeView(WindowHandle treeView);

}  // namespace bw::test
