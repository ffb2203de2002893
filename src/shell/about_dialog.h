#pragma once
// The About dialog "About Brindlewick": the product description, a link to the product's
// web page (when there is one), the product banner and OK. While it is open its owner (the main
// window) is disabled; OK, or a close request from the window manager, closes it and sends the
// owner WM_EX_DIALOG_CLOSED (0, dialogId). User-interface thread only.

#include <string>
#include <string_view>

#include "platform/window/control_desc.h"
#include "platform/window/window_types.h"

namespace bw {

class AboutDialog {
  public:
    AboutDialog() = default;
    AboutDialog(const AboutDialog&) = delete;
    AboutDialog& operator=(const AboutDialog&) = delete;
    ~AboutDialog();

    // Fills the descriptors; description and banner are strings 80 and 109, productUrl the
    // page the link opens (empty: no link). False when either text is missing.
    [[nodiscard]] bool Layout(InstanceHandle instance, FontHandle font, const char16_t* description,
                              const char16_t* banner, std::u16string_view productUrl);
    // Shows the dialog 50 pixels right of and below the owner's top-left corner (at 0 on an
    // axis where that corner is off the screen) and disables the owner. False when a window
    // cannot be created: nothing stays on screen and the owner stays enabled.
    [[nodiscard]] bool Open(WindowHandle owner);
    static LResult AboutWndProc(WindowHandle window, MessageId message, WParam wParam,
                                LParam lParam);

    InstanceHandle instance = 0;
    WindowHandle owner = 0;
    ControlDesc dialogWindow;
    WindowHandle dialogId = 0;
    ControlDesc descriptionText;
    ControlDesc productLink;
    ControlDesc bannerText;
    ControlDesc okButton;

  private:
    std::u16string linkMarkup;
    void Close();
};

}  // namespace bw
