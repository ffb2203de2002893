#pragma once
// The source panel ("ClientDlg"): the choice of source, the address, domain and folder
// inputs, "Parse Web Site", "Generate Site Map" and the page counter. Its procedure starts
// every crawl and the map writer and receives the end of a crawl.

#include "crawl/source_kind.h"
#include "platform/window/window_types.h"

namespace bw {

class Application;

// Fills the descriptors of the panel's controls above the site map (strings 32 to 34).
// False when a string is missing.
[[nodiscard]] bool LayoutSourceControls(Application& application);
// Fills the "Generate Site Map" button and the page counter.
void LayoutPanelFooter(Application& application);

// Rebuilds the mode-dependent controls for wanted. False, changing nothing, when wanted is
// the current source; false when a control cannot be destroyed or created (the controls stay
// as far as the switch got, the source and the radio buttons as they were). On success the
// validity flags follow the edits' present texts and Parse is enabled accordingly.
[[nodiscard]] bool SwitchSource(Application& application, SourceKind wanted);

LResult ClientDlgProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

}  // namespace bw
