#pragma once
// The "Crawl Options" dialog: how many fetches the HTTP crawl runs at once, the pause
// between its requests, and whether it verifies the certificates of https sites. While it is
// open its owner is disabled. OK takes the fields into the settings the crawls use and keeps
// them in the user's settings file (a message box says so when the file cannot be written;
// the settings hold for the run), or, for an open project's options, leaves them to the
// project's file; Cancel, or a close request from the window manager, changes
// nothing. Either sends the owner WM_EX_DIALOG_CLOSED (0, dialogId). User-interface thread
// only.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "crawl/http_crawl_settings.h"
#include "platform/window/control_desc.h"
#include "platform/window/window_types.h"

namespace bw {

// The settings the dialog's fields give: a field that does not hold a whole number keeps the
// value of `shown`, and every value is brought into its range.
[[nodiscard]] HttpCrawlSettings SettingsOfFields(const HttpCrawlSettings& shown,
                                                 std::u16string_view connections,
                                                 std::u16string_view pauseMs, bool verify);

class CrawlOptionsDialog {
  public:
    CrawlOptionsDialog() = default;
    CrawlOptionsDialog(const CrawlOptionsDialog&) = delete;
    CrawlOptionsDialog& operator=(const CrawlOptionsDialog&) = delete;
    ~CrawlOptionsDialog();

    // Fills the descriptors (the dialog at 50, 50).
    void Layout(InstanceHandle instance, FontHandle font);
    // Shows settings in the fields, the dialog beside the owner, and disables the owner; OK
    // changes settings (which must outlive the dialog) and writes them to settingsFile, when
    // one is given. False when a window cannot be created: nothing stays on screen, the owner
    // stays enabled.
    [[nodiscard]] bool Open(WindowHandle owner, HttpCrawlSettings& settings,
                            std::optional<std::string> settingsFile);
    static LResult Procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

    WindowHandle owner = 0;
    ControlDesc dialogWindow;
    WindowHandle dialogId = 0;
    ControlDesc connectionsLabel;
    ControlDesc connectionsEdit;
    ControlDesc pauseLabel;
    ControlDesc pauseEdit;
    ControlDesc verifyBox;
    ControlDesc verifyNote;
    ControlDesc okButton;
    ControlDesc cancelButton;

  private:
    // The controls, in creation order.
    std::array<ControlDesc*, 8> Controls();
    [[nodiscard]] bool CreateControls();
    void Confirm();
    void Close();

    HttpCrawlSettings* settings = nullptr;
    std::optional<std::string> settingsFile;
};

}  // namespace bw
